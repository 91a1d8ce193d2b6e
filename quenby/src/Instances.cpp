// The platform class instances of short texts: printing, reading, the
// binary form, formatted printing and the reflective view.
#include <Data/Text/Short/Internal.hpp>
#include <Data/Text/Short/Package.hpp>

namespace platform {

using ::Data::Text::Short::Internal::ShortText;
namespace Q = ::Data::Text::Short::Internal;

// The precedence argument is ignored because a string literal stands on its own and needs no
// parentheses. The text prints as the literal of its characters.
void Show<ShortText>::showsPrec(std::string& out, int, const ShortText& t) {
  showStringLiteral(out, Q::toString(t));
}

// Lets the string reader do the parsing and pairs each result with the cursor that followed it, in
// the same order. When the string reader finds nothing, the list is empty.
Parses<ShortText> Read<ShortText>::readsPrec(int p, ReadCursor at) {
  Parses<std::u32string> got = Read<std::u32string>::readsPrec(p, at);
  Parses<ShortText> out;
  out.reserve(got.size());
  // The parsed characters go through the checked encoder: a surrogate
  // escape ("\55296") reads as U+FFFD, so the text stays UTF-8.
  for (auto& [s, next] : got) out.emplace_back(Q::fromString(s), next);
  return out;
}

Builder Binary<ShortText>::put(const ShortText& t) { return Binary<ShortByteString>::put(t.bytes()); }

// Reads the byte string that put wrote and validates it again, so bytes that are not UTF-8 fail
// the read instead of becoming a text.
Get<ShortText> Binary<ShortText>::get() {
  return bind(Binary<ShortByteString>::get(), [](const ShortByteString& b) {
    if (std::optional<ShortText> t = Q::fromShortByteString(b)) return pure<GetF>(*t);
    return fail<GetF, ShortText>("Binary.get(ShortText): Invalid UTF-8 stream");
  });
}

FieldFormatter PrintfArg<ShortText>::formatArg(const ShortText& t) { return formatString(Q::toString(t)); }

namespace data {
namespace {

DataType shortTextType() {
  static const DataType dt = mkDataType("Data.Text.Short", {ConstrSpec{"fromString"}});
  return dt;
}

TypeRep shortTextRep() {
  static const TyConRecord tc{Q::packageId(), "Data.Text.Short.Internal", "ShortText"};
  static const TypeRep r = mkTrCon(tc);
  return r;
}

std::size_t ctorOf(const std::any&) { return 0; }
std::vector<std::any> fieldsOf(const std::any& x) { return {std::any(Q::toString(std::any_cast<const ShortText&>(x)))}; }
// The reverse of fieldsOf. f[0] must exist and hold a u32string; the cast throws on any other
// type.
std::any build(std::size_t, std::vector<std::any>&& f) {
  return Q::fromString(std::any_cast<const std::u32string&>(f[0]));
}

const AlgShape& shape() {
  static const AlgShape s{&shortTextType, &shortTextRep, {{AlgShape::DataRef{&dataOf<std::u32string>()}}},
                          &ctorOf,        &fieldsOf,     &build};
  return s;
}

// Only the algebraic constructor 1 ("fromString") builds a text.
std::any gunfold(const Data& self, const UnfoldK& k, const FoldZ& z, const Constr& c) {
  if (constrIndex(c) != 1)
    raise("gunfold", CallSite{"error", Q::packageId(), "Data.Text.Short.Internal", "src/Data/Text/Short/Internal",
                              189, 10, 189, 15});
  // Goes to the generic record's gunfold, not to self.gunfold: in the record that DataOf::get
  // returns, that member is this very function, and the call would never end.
  return algebraicData(shape()).gunfold(self, k, z, c);
}

}  // namespace

const Data& DataOf<ShortText>::get() {
  static const Data d = [] {
    Data r = algebraicData(shape());
    // Only the unfolding step is replaced, so the constructor check above runs before the generic
    // code.
    r.gunfold = &gunfold;
    return r;
  }();
  return d;
}

}  // namespace data
}  // namespace platform

namespace Data::Text::Short::Internal {

const platform::data::Constr& packConstr() {
  // Constructors are numbered from 1 here, while ctorOf counts from 0; both mean fromString.
  static const platform::data::Constr c = platform::data::indexConstr(shortTextDataType(), 1);
  return c;
}
const platform::data::DataType& shortTextDataType() {
  static const platform::data::DataType dt = platform::data::shortTextType();
  return dt;
}

}  // namespace Data::Text::Short::Internal
