// yarrick: text boxes.
#include "tour.hpp"

// guide: begin
#include <Text/PrettyPrint/Boxes.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>
#include <vector>

int yarrickProgram() {
  using namespace Text::PrettyPrint::Boxes;
  // A table: each column a vertical stack, the columns side by side.
  const std::vector<Box> names{text(U"name"), text(U"caf\u00e9"), text(U"tea")};
  const std::vector<Box> prices{text(U"price"), text(U"3.50"), text(U"12.00")};
  const Box table = hsep(2, top, std::vector<Box>{vcat(left, names), vcat(right, prices)});
  std::printf("%s", platform::toUtf8(render(table)).c_str());  // widths count code points
  // A paragraph flowed to a width, beside a one-column bar.
  const Box bar = vcat(left, std::vector<Box>{char_(U'|'), char_(U'|'), char_(U'|')});
  std::printf("%s", platform::toUtf8(render(besideSpace(bar, para(left, 16, U"boxes are rectangles of characters glued together")))).c_str());
  // Columns of height 0 would never end: refused with platform::Error.
  try {
    columns(left, 10, 0, U"some words");
  } catch (const platform::Error& e) {
    std::printf("%s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourYarrick() {
  tourHeading("yarrick", "text boxes", "yarrick.cpp");
  yarrickProgram();
}
