// Dot-segment removal, reference resolution, relative references and path
// splitting. Paths are walked as views, segment by segment, so every
// operation takes time linear in its paths.
#include <Network/URI.hpp>


namespace Network::URI {

namespace {

using View = std::u32string_view;

/// (text up to and including the first "/", the rest); without "/", (p, "").
std::pair<View, View> splitFirstSegment(View p) {
  const std::size_t k = p.find(U'/');
  if (k == View::npos) return {p, View{}};
  return {p.substr(0, k + 1), p.substr(k + 1)};
}

std::pair<View, View> splitLastView(View p) {
  const std::size_t k = p.rfind(U'/');
  if (k == View::npos) return {View{}, p};
  return {p.substr(0, k + 1), p.substr(k + 1)};
}

/// The walk of `elimDots` over a stack of kept segments (most recent last).
std::u32string eliminate(View p, std::vector<View> kept) {
  while (!p.empty()) {
    if (p.starts_with(U"./")) {
      p.remove_prefix(2);
    } else if (p == U".") {
      p = {};
    } else if (p.starts_with(U"../")) {
      p.remove_prefix(3);
      if (!kept.empty()) kept.pop_back();
    } else if (p == U"..") {
      p = {};
      if (!kept.empty()) kept.pop_back();
    } else {
      auto [segment, rest] = splitFirstSegment(p);
      kept.push_back(segment);
      p = rest;
    }
  }
  std::size_t size = 0;
  for (View v : kept) size += v.size();
  std::u32string out;
  out.reserve(size);
  for (View v : kept) out += v;
  return out;
}

/// The walk of `eliminate` from no kept segments, in place: the kept text is
/// written over the text already read, at or before the reading position.
/// Every kept segment but a final one ends with "/", so dropping the most
/// recent one cuts back to the "/" before it. A leading "/" stays.
void eliminateInPlace(std::u32string& s) {
  const std::size_t n = s.size();
  const std::size_t root = (n > 0 && s[0] == U'/') ? 1 : 0;
  std::size_t r = root, w = root;
  auto drop = [&] {
    if (w == root) return;
    --w;  // the segment's "/"
    while (w > root && s[w - 1] != U'/') --w;
  };
  while (r < n) {
    const std::size_t left = n - r;
    const bool dot = s[r] == U'.';
    if (dot && left >= 2 && s[r + 1] == U'/') {
      r += 2;
    } else if (dot && left == 1) {
      r = n;
    } else if (dot && left >= 3 && s[r + 1] == U'.' && s[r + 2] == U'/') {
      r += 3;
      drop();
    } else if (dot && left == 2 && s[r + 1] == U'.') {
      r = n;
      drop();
    } else {
      // a kept segment, up to and including its "/"; moved only once
      // something before it was dropped
      std::size_t e = s.find(U'/', r);
      e = e == std::u32string::npos ? n : e + 1;
      if (w != r) std::char_traits<char32_t>::move(s.data() + w, s.data() + r, e - r);
      w += e - r;
      r = e;
    }
  }
  s.resize(w);
}

std::u32string cleaned(std::u32string s) {
  eliminateInPlace(s);
  return s;
}

/// `splitLast`, dot segments removed from the directory part.
std::u32string cleanPath(View p) {
  auto [dir, last] = splitLastView(p);
  std::u32string out = removeDotSegments(dir);
  out += last;
  return out;
}

/// A last segment as a relative path of its own: "./" goes before one that
/// is empty or holds a ":", which would otherwise read as no path or as a
/// scheme.
std::u32string lastSegmentPath(View last) {
  std::u32string out;
  if (last.empty() || last.find(U':') != View::npos) out += U"./";
  out += last;
  return out;
}

/// The relative tail of target path a against base path c.
std::u32string relativeTail(View a, View c) {
  auto [da, na] = splitLastView(a);
  auto [dc, nc] = splitLastView(c);
  while (!da.empty() && !dc.empty()) {
    auto [fa, ra] = splitFirstSegment(da);
    auto [fc, rc] = splitFirstSegment(dc);
    if (fa != fc) break;
    da = ra;
    dc = rc;
  }
  if (da.empty() && dc.empty()) return na == nc ? std::u32string() : lastSegmentPath(na);
  std::u32string out;
  // A leftover that begins with an empty segment, with no climb before it,
  // would read as an absolute path: "./" keeps it relative.
  if (dc.empty() && da.front() == U'/') out += U"./";
  while (!dc.empty()) {
    dc = splitFirstSegment(dc).second;
    out += U"../";
  }
  out += da;
  out += na;
  return out;
}

/// The path that leads from base path q to target path p.
std::u32string relativePath(View p, View q) {
  const std::u32string x = cleanPath(p);
  const std::u32string y = cleanPath(q);
  if (x.empty()) return U"/";
  if (y.empty()) return x;
  auto [x1, xr] = splitFirstSegment(x);
  auto [y1, yr] = splitFirstSegment(y);
  if (x1 != y1) return x;
  if (x1 != U"/") return relativeTail(xr, yr);
  auto [x2, xr2] = splitFirstSegment(xr);
  auto [y2, yr2] = splitFirstSegment(yr);
  if (x2 != y2) return x;
  return relativeTail(xr2, yr2);
}

}  // namespace

std::u32string elimDots(std::u32string_view path, const std::vector<std::u32string>& kept) {
  std::vector<View> stack(kept.rbegin(), kept.rend());
  return eliminate(path, std::move(stack));
}

std::u32string removeDotSegments(std::u32string_view path) { return cleaned(std::u32string(path)); }

URI relativeTo(const URI& ref, const URI& base) {
  if (!ref.uriScheme.empty())
    return URI{ref.uriScheme, ref.uriAuthority, cleaned(ref.uriPath), ref.uriQuery, ref.uriFragment};
  if (ref.uriAuthority)
    return URI{base.uriScheme, ref.uriAuthority, cleaned(ref.uriPath), ref.uriQuery, ref.uriFragment};
  if (ref.uriPath.empty())
    return URI{base.uriScheme, base.uriAuthority, cleaned(base.uriPath),
               ref.uriQuery.empty() ? base.uriQuery : ref.uriQuery, ref.uriFragment};
  if (ref.uriPath.front() == U'/')
    return URI{base.uriScheme, base.uriAuthority, cleaned(ref.uriPath), ref.uriQuery, ref.uriFragment};
  std::u32string merged;
  const View dir = (base.uriAuthority && base.uriPath.empty()) ? View(U"/") : splitLastView(base.uriPath).first;
  merged.reserve(dir.size() + ref.uriPath.size());
  merged += dir;
  merged += ref.uriPath;
  eliminateInPlace(merged);
  return URI{base.uriScheme, base.uriAuthority, std::move(merged), ref.uriQuery, ref.uriFragment};
}

URI nonStrictRelativeTo(const URI& ref, const URI& base) {
  if (ref.uriScheme != base.uriScheme) return relativeTo(ref, base);
  URI r = ref;
  r.uriScheme.clear();
  return relativeTo(r, base);
}

URI relativeFrom(const URI& target, const URI& base) {
  if (target.uriScheme != base.uriScheme) return target;
  if (target.uriAuthority != base.uriAuthority) {
    URI r = target;
    r.uriScheme.clear();
    return r;
  }
  if (target.uriPath != base.uriPath)
    return URI{U"", std::nullopt, relativePath(target.uriPath, base.uriPath), target.uriQuery, target.uriFragment};
  if (target.uriQuery != base.uriQuery) {
    if (!target.uriQuery.empty())
      return URI{U"", std::nullopt, U"", target.uriQuery, target.uriFragment};
    // An empty reference would take the base's query: the target's last
    // segment leads to the same path without it. An empty path has no
    // segment to give; the target then keeps its authority, or without one
    // its scheme as well.
    if (target.uriPath.empty()) {
      if (!target.uriAuthority) return target;
      URI r = target;
      r.uriScheme.clear();
      return r;
    }
    return URI{U"", std::nullopt, lastSegmentPath(splitLastView(target.uriPath).second), U"", target.uriFragment};
  }
  return URI{U"", std::nullopt, U"", U"", target.uriFragment};
}

std::vector<std::u32string> pathSegments_go(std::u32string_view path) {
  std::vector<std::u32string> pieces;
  while (!path.empty()) {
    const std::size_t k = path.find(U'/');
    if (k == View::npos) {
      pieces.emplace_back(path);
      break;
    }
    pieces.emplace_back(path.substr(0, k));
    path.remove_prefix(k + 1);
  }
  return pieces;
}

std::vector<std::u32string> pathSegments(const URI& u) {
  std::vector<std::u32string> pieces = pathSegments_go(u.uriPath);
  if (!pieces.empty() && pieces.front().empty()) pieces.erase(pieces.begin());
  return pieces;
}

std::pair<std::u32string, std::u32string> splitLast(std::u32string_view path) {
  auto [dir, last] = splitLastView(path);
  return {std::u32string(dir), std::u32string(last)};
}

}  // namespace Network::URI
