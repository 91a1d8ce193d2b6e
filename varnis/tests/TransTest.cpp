// Apply and Bind of the environment, output and state transformers.
#include <Data/Functor/Bind.hpp>

#include <gtest/gtest.h>

namespace trans_test {

namespace C = Data::Functor::Bind::Class;
using platform::IdentityF;
using V = std::vector<int>;

static_assert(C::IsBind<platform::IdentityTF<platform::MapF<int>>> && C::IsBind<platform::ReaderTF<int, platform::NonEmptyF>>);
static_assert(C::IsBind<platform::WriterTF<V, platform::MapF<int>>> &&
              C::IsBind<platform::WriterTF<V, IdentityF, platform::StrictVariant>>);
static_assert(C::IsBind<platform::CpsWriterTF<int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::StateTF<int, platform::MapF<int>>> &&
              C::IsBind<platform::StateTF<int, IdentityF, platform::StrictVariant>>);
static_assert(C::IsBind<platform::RWSTF<int, V, int, platform::MapF<int>>> && !C::IsApply<platform::RWSTF<int, int, int, IdentityF>>);
static_assert(C::IsBind<platform::CpsRWSTF<int, int, int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::ContTF<int, IdentityF>> && C::IsBind<platform::ContTF<int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::ExceptTF<int, IdentityF>> && C::IsBind<platform::ErrorTF<int, platform::IOF>> &&
              !C::IsApply<platform::ExceptTF<int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::MaybeTF<IdentityF>> && C::IsBind<platform::ListTF<IdentityF>> &&
              C::IsApply<platform::ListTF<platform::MapF<int>>> && !C::IsBind<platform::ListTF<platform::MapF<int>>>);
static_assert(Data::Functor::Bind::Trans::IsBindTrans<platform::StateTT<int>> &&
              Data::Functor::Bind::Trans::IsBindTrans<platform::ContTT<int>> &&
              Data::Functor::Bind::Trans::IsBindTrans<platform::CpsRWSTT<int, V, int>>);

}  // namespace trans_test
