// wenlow: splitting lists.
#include "tour.hpp"

// guide: begin
#include <Data/List/Split/Internals.hpp>

#include <cstdio>
#include <string>
#include <vector>

// Pieces of characters, printed as [a|b|c].
static std::string pieces(const std::vector<std::vector<char>>& ps) {
  std::string out = "[";
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (i > 0) out += '|';
    out.append(ps[i].begin(), ps[i].end());
  }
  return out + "]";
}

int wenlowProgram() {
  using namespace Data::List::Split::Internals;
  const std::string line = "a,b,,c";
  const std::vector<char> csv(line.begin(), line.end());
  // Ready-made splitters; empty pieces are kept unless asked otherwise.
  std::printf("splitOn \",\": %s, wordsBy ',': %s\n", pieces(splitOn(std::vector<char>{','}, csv)).c_str(),
              pieces(wordsBy([](const char& c) { return c == ','; }, csv)).c_str());
  // A splitter built from a delimiter and policies.
  const std::string mixed = "x;;y,z";
  std::printf("condensed, delimiters dropped: %s\n",
              pieces(split(condense(dropDelims(oneOf(std::vector<char>{',', ';'}))),
                           std::vector<char>(mixed.begin(), mixed.end())))
                  .c_str());
  // Counting splitters.
  const std::string word = "abcdefg";
  const std::vector<char> w(word.begin(), word.end());
  std::printf("chunksOf 3: %s, splitPlaces [1,2,3]: %s\n", pieces(chunksOf(3, w)).c_str(),
              pieces(splitPlaces(std::vector<std::int64_t>{1, 2, 3}, w)).c_str());
  // A piece length that never ends the input is refused with platform::Error.
  try {
    chunksOf(0, w);
  } catch (const platform::Error& e) {
    std::printf("%s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourWenlow() {
  tourHeading("wenlow", "splitting lists", "wenlow.cpp");
  wenlowProgram();
  // The streaming form hands out pieces of an unending input.
  using namespace Data::List::Split::Internals;
  Source<char> endless = [i = 0]() mutable -> std::optional<char> { return "ab " [i++ % 3]; };
  std::printf("the first 3 words of an endless input: %s\n",
              pieces(splitStream(dropDelims(oneOf(std::vector<char>{' '})), endless).take(3)).c_str());
}
