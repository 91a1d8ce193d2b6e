// Source positions, error merging and the text form of errors.
#include <platform/ParseError.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>

namespace platform::parse {

namespace {
// sourceName() returns a reference, so the empty name needs an object that outlives every
// position.
const std::u32string& noName() {
  static const std::u32string empty;
  return empty;
}
}  // namespace

// An empty name is stored as null, the same as in a default position, and allocates nothing. Line
// and column are taken unchecked.
SourcePos::SourcePos(std::u32string_view sourceName, std::int64_t line, std::int64_t column)
    : name_(sourceName.empty() ? nullptr : std::make_shared<const std::u32string>(sourceName)),
      line_(line),
      column_(column) {}

const std::u32string& SourcePos::sourceName() const noexcept { return name_ ? *name_ : noName(); }

void SourcePos::advance(char32_t c) noexcept {
  if (c == U'\n') {
    ++line_;
    column_ = 1;
  } else if (c == U'\t') {
    // Columns 1 and 8 both go to 9 (1 + 8 - 0 and 8 + 8 - 7); column 9, already on a stop, goes to
    // 17.
    column_ += 8 - (column_ - 1) % 8;
  } else {
    ++column_;
  }
}

bool operator==(const SourcePos& a, const SourcePos& b) noexcept {
  // Copies share one name pointer, so the text is compared only for names built separately, which
  // may still be equal.
  return a.line_ == b.line_ && a.column_ == b.column_ &&
         (a.name_ == b.name_ || a.sourceName() == b.sourceName());
}

std::strong_ordering operator<=>(const SourcePos& a, const SourcePos& b) noexcept {
  if (a.name_ != b.name_)
    if (auto c = a.sourceName().compare(b.sourceName()); c != 0) return c <=> 0;
  if (auto c = a.line_ <=> b.line_; c != 0) return c;
  return a.column_ <=> b.column_;
}

SourcePos updatePosChar(SourcePos pos, char32_t c) {
  pos.advance(c);
  return pos;
}

namespace {
bool kindBefore(const Message& a, const Message& b) { return a.kind < b.kind; }
}  // namespace

ParseError::ParseError(SourcePos pos, std::vector<Message> messages)
    : pos_(std::move(pos)), messages_(std::move(messages)) {}

std::vector<Message> ParseError::errorMessages() const {
  std::vector<Message> ms = messages_;
  // The sort must be stable: it keeps the arrival order within a kind, which the text form and
  // equality rely on.
  std::stable_sort(ms.begin(), ms.end(), kindBefore);
  return ms;
}

// Messages are stored in arrival order; grouping by kind waits until errorMessages().
void ParseError::addErrorMessage(Message m) { messages_.push_back(std::move(m)); }

// An empty label removes the expected items yet leaves the error non-blank, and texts() later
// drops it, so no "expecting" part is shown.
void ParseError::setExpect(std::string label) {
  std::erase_if(messages_, [](const Message& m) { return m.kind == MessageKind::Expect; });
  messages_.insert(messages_.begin(), Message{MessageKind::Expect, std::move(label)});
}

bool operator==(const ParseError& a, const ParseError& b) {
  // The size test avoids two sorted copies when the counts differ. How different kinds were
  // interleaved on arrival does not matter, only the order within each kind.
  return a.pos_ == b.pos_ && a.messages_.size() == b.messages_.size() && a.errorMessages() == b.errorMessages();
}

ParseError mergeError(ParseError a, ParseError b) {
  // Blankness is decided before position, so an error with messages at column 2 beats a blank one
  // at column 7. Two blank errors go on to the position test.
  if (b.errorIsUnknown() && !a.errorIsUnknown()) return a;
  if (a.errorIsUnknown() && !b.errorIsUnknown()) return b;
  // The source name is compared before line and column, so "later" means farther along only within
  // one source.
  auto c = a.errorPos() <=> b.errorPos();
  if (c > 0) return a;
  if (c < 0) return b;
  a.messages_.insert(a.messages_.end(), std::make_move_iterator(b.messages_.begin()),
                     std::make_move_iterator(b.messages_.end()));
  return a;
}

void showSourcePos(std::string& out, const SourcePos& pos) {
  if (!pos.sourceName().empty()) {
    out += '"';
    out += toUtf8(pos.sourceName());
    out += "\" ";
  }
  out += "(line ";
  out += std::to_string(pos.sourceLine());
  out += ", column ";
  out += std::to_string(pos.sourceColumn());
  out += ')';
}

namespace {
/// The texts of one kind, in order, without empty or repeated ones.
std::vector<std::string_view> texts(const std::vector<Message>& ms, MessageKind kind) {
  // The views point into the strings of ms, which must outlive the result and stay unchanged.
  std::vector<std::string_view> out;
  for (const Message& m : ms)
    if (m.kind == kind && !m.text.empty() && std::find(out.begin(), out.end(), m.text) == out.end())
      out.push_back(m.text);
  return out;
}

/// "a", "a or b", "a, b or c".
void commasOr(std::string& out, const std::vector<std::string_view>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " or " : ", ";
    out += items[i];
  }
}
}  // namespace

void showParseError(std::string& out, const ParseError& e) {
  showSourcePos(out, e.errorPos());
  out += ':';
  // Keeps the sorted copy alive to the end of the function, since the lists below only view its
  // strings.
  const std::vector<Message> ms = e.errorMessages();
  // Taken after the position and colon, so the last line can tell whether any part was written,
  // whatever out held before.
  std::size_t start = out.size();
  auto unexpected = texts(ms, MessageKind::UnExpect);
  if (unexpected.empty()) {
    // Searched directly instead of through texts(), which would drop the empty text that means end
    // of input.
    auto sys = std::find_if(ms.begin(), ms.end(), [](const Message& m) { return m.kind == MessageKind::SysUnExpect; });
    if (sys != ms.end()) {
      out += "\nunexpected ";
      out += sys->text.empty() ? std::string_view("end of input") : std::string_view(sys->text);
    }
  } else {
    out += "\nunexpected ";
    commasOr(out, unexpected);
  }
  if (auto expected = texts(ms, MessageKind::Expect); !expected.empty()) {
    out += "\nexpecting ";
    commasOr(out, expected);
  }
  for (std::string_view m : texts(ms, MessageKind::Message)) {
    out += '\n';
    out += m;
  }
  // Also reached by a non-blank error whose texts are all empty, such as a single Expect "".
  if (out.size() == start) out += "\nunknown parse error";
}

}  // namespace platform::parse
