/*
 * Allocates and copies the per-state tag arrays used by matching runs, keeps the queue of winning
 * matches, and raises the engines' errors. newScratch builds two equal sets of state slots, a
 * blank tag array and an empty queue. pushWinner and releaseWinners share that queue and rely on
 * one order: start positions strictly fall from front to back, and mq_earliest equals the start at
 * the back.
 */
#include <Text/Regex/ZOVI/RirIZO/Scratch.hpp>

#include "RunCache.hpp"

#include <Text/Regex/ZOVI/Package.hpp>
#include <platform/Error.hpp>

#include <cstring>
#include <string>

namespace Text::Regex::ZOVI::Common::detail {
std::shared_ptr<RunCaches> newRunCaches() { return std::make_shared<RunCaches>(); }
}  // namespace Text::Regex::ZOVI::Common::detail

namespace Text::Regex::ZOVI::RirIZO::Scratch {

namespace DAB = Data::Array::Base;

std::string_view moduleName(EngineModule m) noexcept {
  return m == EngineModule::Engine_FA ? "Text.Regex.ZOVI.RirIZO.Engine_FA" : "Text.Regex.ZOVI.RirIZO.Engine";
}

void engineInternalError(EngineModule m, std::string_view message) { Common::common_error(moduleName(m), message); }

void noCandidateError(EngineModule m) {
  platform::raise(m == EngineModule::Engine_FA ? "lib/Text/Regex/ZOVI/RirIZO/Engine_FA:250:21-43|first : rest"
                                               : "lib/Text/Regex/ZOVI/RirIZO/Engine:295:21-43|first : rest");
}

void undefinedScratchEntry() {
  static const platform::CallSite site{"undefined", ::Text::Regex::ZOVI::packageId(), "Text.Regex.ZOVI.RirIZO.Engine",
                                       "lib/Text/Regex/ZOVI/RirIZO/Engine", 126, 27, 126, 36};
  platform::raise("Prelude.undefined", site);
}

TagArray newTagArray(std::pair<Tag, Tag> bounds, Position fill) {
  // The count of a range low > high is 0; the 8-byte overflow guard runs
  // before any storage is asked for.
  return DAB::MArray<TagArray>::newArray(bounds, fill);
}

void copyTags(const TagArray& from, const TagArray& to) {
  // Only the counts must agree, not the bounds, since the copy goes by storage order.
  if (from.count() != to.count()) DAB::indexError(from.count(), to.count());
  // An empty array may have no storage, and memcpy must not be given a null pointer even for zero
  // bytes.
  if (from.count() > 0)
    std::memcpy(to.bytes().data(), from.bytes().data(), static_cast<std::size_t>(from.count()) * sizeof(Position));
}

const Instructions& SourceChoice::instructions() const {
  if (!instructions_) engineInternalError(EngineModule::Engine, messages::newScratchWhich1);
  return *instructions_;
}
const TagArray& SourceChoice::pos() const {
  if (!pos_) engineInternalError(EngineModule::Engine, messages::newScratchWhich2);
  return *pos_;
}
const OrbitTable& SourceChoice::orbits() const {
  if (!orbits_) engineInternalError(EngineModule::Engine, messages::newScratchWhich3);
  return *orbits_;
}

namespace {
MScratch newMScratch(std::size_t n) {
  MScratch m;
  m.m_pos.resize(n);
  m.m_orbit.resize(n);
  return m;
}
}  // namespace

SScratch newScratch(std::pair<Index, Index> index, std::pair<Tag, Tag> tags) {
  const std::int64_t n = platform::rangeSize(platform::Bounds<Index>{index.first, index.second});
  const auto states = static_cast<std::size_t>(n < 0 ? 0 : n);
  MScratch s1 = newMScratch(states);
  MScratch s2 = newMScratch(states);
  BlankScratch blank{newTagArray(tags, -1)};
  ChoiceArray choices(states);
  return SScratch{std::move(s1), std::move(s2), {MQ{}, std::move(blank), std::move(choices)}};
}

// Adds w and drops each queued winner that starts at or after it. With starts 7, 4, 2 from front
// to back, pushing 4 leaves 4, 2, while pushing 1 leaves 1 alone.
void pushWinner(TagArray w, MQ& q, std::vector<TagArray>* dropped) {
  if (w.count() < 1) DAB::indexError(0, w.count());
  const Position s = w.unsafeRead(0);
  auto drop = [&](MQA& a) {
    // Dropped arrays are handed over only while the vector has spare capacity, so this never makes
    // it grow; the others are let go with their entry.
    if (dropped && dropped->size() < dropped->capacity()) dropped->push_back(std::move(a.mqa_ws.w_pos));
  };
  // Every queued start is at least mq_earliest, so here the whole queue gives way.
  if (s <= q.mq_earliest) {
    q.mq_earliest = s;
    if (q.mq_list.size() == 1) {  // the common case: one winner replaced by a longer one
      drop(q.mq_list.front());
      q.mq_list.front() = MQA{s, WScratch{std::move(w)}};
      return;
    }
    for (MQA& a : q.mq_list) drop(a);
    q.mq_list.clear();
    q.mq_list.push_back(MQA{s, WScratch{std::move(w)}});
    return;
  }
  while (!q.mq_list.empty() && q.mq_list.front().mqa_start >= s) {
    drop(q.mq_list.front());
    q.mq_list.pop_front();
  }
  q.mq_list.push_front(MQA{s, WScratch{std::move(w)}});
}

// Removes and returns the winners starting before m, latest start first. With starts 7, 4, 2 and m
// = 4, it returns the winner at 2 and mq_earliest becomes 4.
std::vector<WScratch> releaseWinners(Position m, MQ& q) {
  std::size_t kept = 0;
  while (kept < q.mq_list.size() && q.mq_list[kept].mqa_start >= m) ++kept;
  std::vector<WScratch> out;
  out.reserve(q.mq_list.size() - kept);
  for (std::size_t i = kept; i < q.mq_list.size(); ++i) out.push_back(std::move(q.mq_list[i].mqa_ws));
  q.mq_list.erase(q.mq_list.begin() + static_cast<std::ptrdiff_t>(kept), q.mq_list.end());
  // The maximum stands for an empty queue, so the next pushWinner takes its replace-all branch and
  // sets the value afresh.
  q.mq_earliest = q.mq_list.empty() ? std::numeric_limits<Position>::max() : q.mq_list.back().mqa_start;
  return out;
}

Position minimumStart(Position x, std::span<const Position> rest) noexcept {
  for (Position y : rest)
    if (y < x) x = y;
  return x;
}

}  // namespace Text::Regex::ZOVI::RirIZO::Scratch
