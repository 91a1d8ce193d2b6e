// Text/Regex/ZOVI/RirIZO/Scratch.hpp — the working records of one run of a
// capturing engine: tag position arrays, the two per-position tables of
// threads, the choice table, the blank array and the winner queue, with the
// engines' internal-error texts.
//
// A tag position array (`TagArray`) is an unboxed mutable array of 64-bit
// positions over the regex's tag bounds: element t is the position recorded
// for tag t, -1 when unset; element 0 is the start of the match attempt,
// element 1 its end. Its storage is one flat block of count x 8 bytes, so a
// whole array copies as one byte copy (`copyTags`).
//
//   using namespace Text::Regex::ZOVI::RirIZO::Scratch;
//   SScratch s = newScratch({0, 4}, {0, 3});   // 5 states, 4 tags
//   MQ& q = std::get<0>(s._s_rest);
//   pushWinner(w, q);                          // w: a TagArray of a finished match
//   for (const WScratch& done : releaseWinners(6, q)) use(done.w_pos);
//
// Ownership: a run owns its SScratch and every array in it; a released
// winner's array passes to the caller. Thread-safety: one thread at a time.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <ostrel/export.hpp>

#include <Data/Array/Base.hpp>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO::Scratch {

using Common::Index;
using Common::Instructions;
using Common::OrbitTable;
using Common::Position;
using Common::Tag;

// ---- internal errors ------------------------------------------------------------

/// The module whose name an internal error carries.
enum class EngineModule : std::uint8_t { Engine, Engine_FA };
/// "Text.Regex.ZOVI.RirIZO.Engine" or "Text.Regex.ZOVI.RirIZO.Engine_FA".
OSTREL_API std::string_view moduleName(EngineModule m) noexcept;

/// Every fixed text of the engines' internal errors, in one place.
namespace messages {
inline constexpr std::string_view newScratchWhich1 = "newScratch which 1";
inline constexpr std::string_view newScratchWhich2 = "newScratch which 2";
inline constexpr std::string_view newScratchWhich3 = "newScratch which 3";
inline constexpr std::string_view findTrans1 = "findTrans,1 : ";
inline constexpr std::string_view newWinnerThenProceed1 = "newWinnerThenProceed,1";
inline constexpr std::string_view newWinnerThenProceed2 = "newWinnerThenProceed,2";
inline constexpr std::string_view newWinnerThenProceed3 = "newWinnerThenProceed,3 : too many emptyTrue values";
inline constexpr std::string_view compressOrbit1 = "compressOrbit,1";
inline constexpr std::string_view allcompsMinimize = "allcomps Minimize";
inline constexpr std::string_view impossibleMaximize = "impossible 9384324";
inline constexpr std::string_view impossibleOrbit = "impossible 0298347";
inline constexpr std::string_view impossibleIgnore = "impossible 2347867";
inline constexpr std::string_view chooseIncomparable = "bestTrans.compareWith.choose sees incomparable ";
inline constexpr std::string_view orbitMismatch = "challenge_Orb is too stupid to handle mismatched orbit data :";
}  // namespace messages

/// common_error with the module's name and `message`; never returns.
[[noreturn]] OSTREL_API void engineInternalError(EngineModule m, std::string_view message);
/// The platform's failed-pattern error of `bestTrans` given no candidate:
/// ".../Engine:295:21-43|first : rest" or ".../Engine_FA:250:21-43|first : rest".
[[noreturn]] OSTREL_API void noCandidateError(EngineModule m);
/// The platform's "undefined" failure with the call-site record of the
/// engine module, line 126, columns 27 to 36: what the engine's resume cell
/// holds before the engine stores its first action.
[[noreturn]] OSTREL_API void undefinedScratchEntry();

// ---- tag position arrays ----------------------------------------------------------

using TagArray = Data::Array::Base::STUArray<Tag, Position>;

/// A fresh array over the tag bounds, every element `fill`. A count above
/// 2^60 - 1 raises "Data.Array.Base.safe_scale: Overflow; scale: 8, n: N"
/// before any storage is asked for; low > high gives an empty array.
OSTREL_API TagArray newTagArray(std::pair<Tag, Tag> bounds, Position fill = -1);
/// Every element of `from` into `to` (same count), as one byte copy.
OSTREL_API void copyTags(const TagArray& from, const TagArray& to);

// ---- the records ----------------------------------------------------------------------

/// One per-position table of threads, indexed by NFA state offset (state -
/// low bound): the tag array of the state's history (absent, null, until the
/// first history of the state is stored) and its orbit log. Each array is
/// held by pointer, so that a step can hand one from a state of one table to
/// a state of the other without copying it.
struct MScratch {
  std::vector<std::unique_ptr<TagArray>> m_pos;
  std::vector<OrbitTable> m_orbit;
};
inline std::vector<std::unique_ptr<TagArray>>& m_pos(MScratch& s) noexcept { return s.m_pos; }
inline std::vector<OrbitTable>& m_orbit(MScratch& s) noexcept { return s.m_orbit; }

struct WScratch {
  TagArray w_pos;
};
inline const TagArray& w_pos(const WScratch& w) noexcept { return w.w_pos; }

struct BlankScratch {
  TagArray blank_pos;
};
inline const TagArray& blank_pos(const BlankScratch& b) noexcept { return b.blank_pos; }

/// One queued winner: its start (element 0 of its array) and the array.
struct MQA {
  Position mqa_start;
  WScratch mqa_ws;
};
inline Position mqa_start(const MQA& a) noexcept { return a.mqa_start; }
inline const WScratch& mqa_ws(const MQA& a) noexcept { return a.mqa_ws; }

/// The winner queue. `mq_list` runs from the newest winner to the oldest,
/// with strictly decreasing starts; `mq_earliest` is the start of the last
/// entry, or the largest integer when the queue is empty.
struct MQ {
  Position mq_earliest = std::numeric_limits<Position>::max();
  std::deque<MQA> mq_list;
};
inline Position mq_earliest(const MQ& q) noexcept { return q.mq_earliest; }
inline const std::deque<MQA>& mq_list(const MQ& q) noexcept { return q.mq_list; }

/// The source chosen for a destination state: the source NFA state, the
/// instructions of the step taken, the tag array and the orbit log. The
/// no-source marker (source -1) raises "newScratch which 1", "... 2" or
/// "... 3" when its instructions, array or log is used.
class SourceChoice {
 public:
  SourceChoice() = default;  // the no-source marker
  SourceChoice(Index source, const Instructions* instructions, TagArray pos, OrbitTable orbits)
      : source_(source), instructions_(instructions), pos_(std::move(pos)), orbits_(std::move(orbits)) {}
  Index source() const noexcept { return source_; }
  OSTREL_API const Instructions& instructions() const;
  OSTREL_API const TagArray& pos() const;
  OSTREL_API const OrbitTable& orbits() const;

 private:
  Index source_ = -1;
  const Instructions* instructions_ = nullptr;  // owned by the regex's DFA
  std::optional<TagArray> pos_;
  std::optional<OrbitTable> orbits_;
};

using ChoiceArray = std::vector<SourceChoice>;

/// The whole scratch of one run.
struct SScratch {
  MScratch _s_1;
  MScratch _s_2;
  std::tuple<MQ, BlankScratch, ChoiceArray> _s_rest;
};

// ---- operations ---------------------------------------------------------------------------

/// The scratch of a run over NFA state bounds `index` and tag bounds `tags`
/// (`regex_b_index`, `regex_b_tags`): every state table with one entry per
/// state (none when low > high), every m_pos absent, every orbit log empty;
/// the queue empty; the blank array all -1; every choice the no-source marker.
OSTREL_API SScratch newScratch(std::pair<Index, Index> index, std::pair<Tag, Tag> tags);

/// Queues a finished match. A winner starting no later than every queued one
/// replaces them all; otherwise the queued winners starting at or after it
/// are dropped from the front and it goes in front of the rest. The arrays
/// of dropped winners go to `dropped` when given (for reuse), up to its
/// capacity, and are let go otherwise.
OSTREL_API void pushWinner(TagArray w, MQ& q, std::vector<TagArray>* dropped = nullptr);

/// Removes and returns every queued winner starting before m, newest first.
OSTREL_API std::vector<WScratch> releaseWinners(Position m, MQ& q);

/// The smallest of x and the rest (the first of equals).
OSTREL_API Position minimumStart(Position x, std::span<const Position> rest) noexcept;

}  // namespace Text::Regex::ZOVI::RirIZO::Scratch
