// The conventions every wrapper type shares: text entries, writers and readers, type records.
#include <Data/Bifunctor/Conventions.hpp>

#include <gtest/gtest.h>

#include <platform/Foldable.hpp>
#include <platform/Package.hpp>
#include <platform/Wrappers.hpp>

#include <string>
#include <vector>

namespace conventions_test {

namespace C = Data::Bifunctor::Conventions;
using platform::ReadCursor;

// The reader tests build this as their result; the defaulted equality lets whole vectors of parses
// be compared.
struct Box {
  int x;
  friend bool operator==(const Box&, const Box&) = default;
};

// Writes into a fresh string, so the result holds only what showsRecord appended at precedence d.
std::string shown(int d, int x, C::Wrapper w = C::Wrapper::Flip) {
  std::string out;
  C::showsRecord(platform::ShowsPrecOf<int>{}, C::wrapperInfo(w), out, d, x);
  return out;
}
/// The values read at precedence d that use the whole text.
std::vector<Box> readAll(const std::string& text, int d, bool lifted, C::Wrapper w = C::Wrapper::Biap) {
  std::u32string t = platform::detail::fromUtf8Text(text);
  platform::detail::ReadState st(t);
  auto make = [](int x) { return Box{x}; };
  const auto& info = C::wrapperInfo(w);
  // Both readers get the same element reader, record info and start position, so a difference in
  // results comes from how each treats d.
  auto parses = lifted ? C::liftReadsRecord(platform::ReadsPrecOf<int>{}, info, make, d, ReadCursor(st, 0))
                       : C::readsRecord(platform::ReadsPrecOf<int>{}, info, make, d, ReadCursor(st, 0));
  std::vector<Box> out;
  // A parse that leaves text over is dropped. Duplicates are kept, so comparing with a one-element
  // vector also checks that the text reads in just one way.
  for (auto& [b, rest] : parses)
    if (platform::atEnd(rest)) out.push_back(b);
  return out;
}

TEST(Conventions, RecordFormWriter) {
  // The pair 10 and 11 pins the threshold: the record gets parentheses only once d exceeds 10.
  EXPECT_EQ(shown(10, 3), "Flip {runFlip = 3}");
  EXPECT_EQ(shown(11, 3), "(Flip {runFlip = 3})");
  EXPECT_EQ(shown(0, -3), "Flip {runFlip = -3}");  // the field at precedence 0
  // The written names come from the wrapper's info and may differ from the enumerator: Fix writes
  // In and out.
  EXPECT_EQ(shown(11, 1, C::Wrapper::Fix), "(In {out = 1})");
  EXPECT_EQ(shown(0, 1, C::Wrapper::WrappedBifunctor), "WrapBifunctor {unwrapBifunctor = 1}");
  std::string out;
  // Positional arguments, unlike a record field, are written at a tight precedence, so -2 gets its
  // own parentheses here while -3 above stays bare.
  C::showsPrefix2(platform::ShowsPrecOf<int>{}, platform::ShowsPrecOf<int>{}, C::wrapperInfo(C::Wrapper::Product).constructors[0],
                  out, 11, 1, -2);
  EXPECT_EQ(out, "(Pair 1 (-2))");
}

TEST(Conventions, RecordFormReaders) {
  const std::vector<Box> one{Box{5}};
  struct Case {
    std::string text;
    int d;
    bool lifted;
    bool accepted;
  };
  // The two readers differ in where a bare record stops being accepted: the derived one takes it
  // at 11 and refuses it at 12, the lifted one takes it at 10 and refuses it at 11.
  const Case cases[] = {
      {"Biap {getBiap = 5}", 11, false, true},   // derived: bare at 11
      {"Biap {getBiap = 5}", 12, false, false},
      {"(Biap {getBiap = 5})", 12, false, true},
      {"((Biap {getBiap = 5}))", 0, false, true},  // redundant parentheses
      {"Biap {= 5}", 0, false, false},             // field name missing
      {"Biap {getBiap 5}", 0, false, false},       // "=" missing
      {"Biap {getBiap = 5}", 11, true, false},     // lifted: parentheses above 10
      {"(Biap {getBiap = 5})", 11, true, true},
      {"Biap {getBiap = 5}", 10, true, true},
      {"((Biap {getBiap = 5}))", 10, true, true},
  };
  // A rejected text gives an empty vector rather than an exception.
  for (const Case& c : cases)
    EXPECT_EQ(readAll(c.text, c.d, c.lifted), c.accepted ? one : std::vector<Box>{}) << c.text << " at " << c.d;
  // what the writer writes reads back
  EXPECT_EQ(readAll(shown(11, 5, C::Wrapper::Clown), 11, true, C::Wrapper::Clown), one);
}

TEST(Conventions, MetadataAndTypeRecords) {
  EXPECT_EQ(C::packageKey(), platform::packageIdentifier("pennick", "0.1.0.0"));
  const auto& sum = C::wrapperInfo(C::Wrapper::Sum);
  EXPECT_FALSE(sum.newtype);
  EXPECT_EQ(sum.constructors[1], "R2");
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(C::typeRecord(C::Wrapper::Biap), (C::TypeRecord{"Biap", "Data.Bifunctor.Biap", C::packageKey()}));
  EXPECT_EQ(C::promotedRecord(C::Wrapper::Biap).name, "'Biap");
  EXPECT_EQ(C::promotedRecord(C::Wrapper::Sum, 1).name, "'R2");
  // Flip has a single constructor, so index 1 is already out of range, whereas for Sum it names
  // the second one.
  EXPECT_THROW(C::promotedRecord(C::Wrapper::Flip, 1), std::out_of_range);
}

/// The text of the error a call raises, or "" if it returns.
template <class Call>
std::string raised(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    // The message is copied into the returned string before the exception object goes away.
    return e.what();
  }
  return "";
}

TEST(Conventions, FoldableDefaultsFailureTextsAndTies) {
  const std::vector<int> none;
  // With no elements this is never called; it only supplies the operation the folds require.
  auto minus = [](int a, int b) { return a - b; };
  EXPECT_EQ(raised([&] { platform::foldr1(minus, none); }), "foldr1: empty structure");
  EXPECT_EQ(raised([&] { platform::foldl1(minus, none); }), "foldl1: empty structure");
  EXPECT_EQ(raised([&] { platform::maximum(none); }), "maximum: empty structure");
  EXPECT_EQ(raised([&] { platform::minimum(none); }), "minimum: empty structure");
  EXPECT_TRUE(platform::null(none));
  EXPECT_EQ(platform::length(none), 0);
  // Arg orders by its value alone: of two equal extremes the first is kept
  using A = platform::Arg<int, char>;
  // The payloads make ties visible: keeping the last of equals would give 'c' for the maximum and
  // 'd' for the minimum.
  const std::vector<A> xs{{1, 'a'}, {3, 'b'}, {3, 'c'}, {1, 'd'}};
  EXPECT_EQ(platform::maximum(xs).payload, 'b');
  EXPECT_EQ(platform::minimum(xs).payload, 'a');
}

}  // namespace conventions_test
