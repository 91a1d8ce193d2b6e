// Test helper shared by the test executables of the libraries that read
// syntax declarations (datatype introspection, deriving): short builders of
// names, types, binders, constructors and declarations, to be handed to the
// stand-in host (StandInHost.hpp) or to the normalisers.
//
//   namespace F = suite_test::fixtures;
//   host.addDeclaration(F::dataD(U"Maybe", {F::tv(U"a")},
//                                {F::normalC(U"Nothing", {}), F::normalC(U"Just", {F::var(U"a")})}));
//   host.addDeclaration(F::dataD(U"T", {F::tv(U"a")},
//                                {F::gadtC({U"K"}, {F::con(U"Int")}, F::app(F::con(U"T"), {F::con(U"Int")}))}));
//   F::arrows({F::var(U"a"), F::var(U"b")}, F::var(U"c"));   // a -> b -> c
//
//   EXPECT_EQ(F::failureReport(host, D::reifyDatatype(cls)), U"reifyDatatype: Class not supported");
//
// Fields built here carry no bang annotations unless one is given. Names
// are plain (`mkName`), so a builder's text may be module-qualified.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace suite_test::fixtures {

namespace S = Language::Haskell::Quillet::Syntax;

inline S::Name nm(const std::u32string& s) { return S::mkName(s); }
inline S::Type var(const std::u32string& s) { return S::VarT{nm(s)}; }
inline S::Type con(const std::u32string& s) { return S::ConT{nm(s)}; }
/// f applied to the arguments, left-nested.
inline S::Type app(S::Type f, const std::vector<S::Type>& args) {
  for (const S::Type& a : args) f = S::AppT{std::move(f), a};
  return f;
}
inline S::Type arrow(S::Type a, S::Type b) { return S::AppT{S::AppT{S::ArrowT{}, std::move(a)}, std::move(b)}; }
/// a1 -> ... -> an -> result, right-nested.
inline S::Type arrows(const std::vector<S::Type>& args, S::Type result) {
  for (auto a = args.rbegin(); a != args.rend(); ++a) result = arrow(*a, std::move(result));
  return result;
}
/// `* -> ... -> *` with n arrows.
inline S::Type starKind(std::size_t arrowCount) {
  return arrows(std::vector<S::Type>(arrowCount, S::Type(S::StarT{})), S::StarT{});
}
inline S::Type equality(S::Type a, S::Type b) { return S::AppT{S::AppT{S::EqualityT{}, std::move(a)}, std::move(b)}; }

// ---- binders ----
inline S::TyVarBndrUnit tv(const std::u32string& s) { return S::PlainTV{nm(s), platform::unit}; }
inline S::TyVarBndrUnit ktv(const std::u32string& s, S::Type k) { return S::KindedTV{nm(s), platform::unit, std::move(k)}; }
inline S::TyVarBndrSpec stv(const std::u32string& s) { return S::PlainTV{nm(s), S::Specificity::SpecifiedSpec}; }
inline S::TyVarBndrSpec sktv(const std::u32string& s, S::Type k) {
  return S::KindedTV{nm(s), S::Specificity::SpecifiedSpec, std::move(k)};
}

// ---- constructors ----
inline constexpr S::Bang noBang{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
inline std::vector<std::pair<S::Bang, S::Type>> plainFields(const std::vector<S::Type>& ts) {
  std::vector<std::pair<S::Bang, S::Type>> out;
  for (const S::Type& t : ts) out.emplace_back(noBang, t);
  return out;
}
inline std::vector<std::tuple<S::Name, S::Bang, S::Type>> recordFields(
    const std::vector<std::pair<std::u32string, S::Type>>& fs) {
  std::vector<std::tuple<S::Name, S::Bang, S::Type>> out;
  for (const auto& [n, t] : fs) out.emplace_back(nm(n), noBang, t);
  return out;
}
inline std::vector<S::Name> names(const std::vector<std::u32string>& ns) {
  std::vector<S::Name> out;
  for (const auto& n : ns) out.push_back(nm(n));
  return out;
}
inline S::Con normalC(const std::u32string& n, const std::vector<S::Type>& fields) {
  return S::NormalC{nm(n), plainFields(fields)};
}
inline S::Con recC(const std::u32string& n, const std::vector<std::pair<std::u32string, S::Type>>& fields) {
  return S::RecC{nm(n), recordFields(fields)};
}
inline S::Con infixC(S::Type l, const std::u32string& n, S::Type r) {
  return S::InfixC{{noBang, std::move(l)}, nm(n), {noBang, std::move(r)}};
}
inline S::Con forallC(std::vector<S::TyVarBndrSpec> binders, std::vector<S::Type> context, S::Con c) {
  return S::ForallC{std::move(binders), std::move(context), std::move(c)};
}
inline S::Con gadtC(const std::vector<std::u32string>& ns, const std::vector<S::Type>& fields, S::Type result) {
  return S::GadtC{names(ns), plainFields(fields), std::move(result)};
}
inline S::Con recGadtC(const std::vector<std::u32string>& ns,
                       const std::vector<std::pair<std::u32string, S::Type>>& fields, S::Type result) {
  return S::RecGadtC{names(ns), recordFields(fields), std::move(result)};
}

// ---- declarations ----
inline S::Dec dataD(const std::u32string& n, std::vector<S::TyVarBndrUnit> binders, std::vector<S::Con> cons,
                    std::optional<S::Type> kind = std::nullopt, std::vector<S::Type> context = {}) {
  return S::DataD{std::move(context), nm(n), std::move(binders), std::move(kind), std::move(cons), {}};
}
inline S::Dec newtypeD(const std::u32string& n, std::vector<S::TyVarBndrUnit> binders, S::Con c,
                       std::optional<S::Type> kind = std::nullopt) {
  return S::NewtypeD{{}, nm(n), std::move(binders), std::move(kind), std::move(c), {}};
}
inline S::Dec dataInstD(S::Type head, std::vector<S::Con> cons,
                        std::optional<std::vector<S::TyVarBndrUnit>> binders = std::nullopt,
                        std::optional<S::Type> kind = std::nullopt) {
  return S::DataInstD{{}, std::move(binders), std::move(head), std::move(kind), std::move(cons), {}};
}
inline S::Dec newtypeInstD(S::Type head, S::Con c, std::optional<std::vector<S::TyVarBndrUnit>> binders = std::nullopt) {
  return S::NewtypeInstD{{}, std::move(binders), std::move(head), std::nullopt, std::move(c), {}};
}
inline S::Dec dataFamilyD(const std::u32string& n, std::vector<S::TyVarBndrUnit> binders,
                          std::optional<S::Type> kind = std::nullopt) {
  return S::DataFamilyD{nm(n), std::move(binders), std::move(kind)};
}
inline S::Dec tySynD(const std::u32string& n, std::vector<S::TyVarBndrUnit> binders, S::Type body) {
  return S::TySynD{nm(n), std::move(binders), std::move(body)};
}
inline S::Dec sigD(const std::u32string& n, S::Type t) { return S::SigD{nm(n), std::move(t)}; }
inline S::Dec infixD(std::int64_t precedence, S::FixityDirection d, const std::u32string& n) {
  return S::InfixD{S::Fixity{precedence, d}, nm(n)};
}

// ---- running against the stand-in host ----

/// The message a computation reported when it failed through `Q` (the
/// host's last report), "<no failure>" when it succeeded.
template <class A>
std::u32string failureReport(S::StandInHost& h, const S::Q<A>& q) {
  try {
    S::runQ(h, q);
  } catch (const S::UserError&) {
    return h.reports().empty() ? U"<no report>" : h.reports().back().second;
  }
  return U"<no failure>";
}

}  // namespace suite_test::fixtures
