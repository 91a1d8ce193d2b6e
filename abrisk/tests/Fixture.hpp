// A temporary tree with a fake "git" script, and the run of a computation
// in a child process whose PATH and current directory the case chooses.
#pragma once

#include <Development/Abrisk.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>
#include <suite_test/ChildProcess.hpp>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace abrisk_test {

namespace fs = std::filesystem;
namespace A = Development::Abrisk;
namespace S = Language::Haskell::Quillet::Syntax;

/// How the fake git answers.
struct Git {
  std::optional<std::string> toplevel;  // the answer to rev-parse --show-toplevel; none: exit 128
  std::string output;                   // the bytes it writes for any other arguments
  int code = 0;                         // and its exit status then
  std::string extra;                    // shell lines run first, on every run
};

/// A fresh directory, removed with everything in it at the end. `log` is
/// where the fake git writes one line per run: its arguments, each followed
/// by "|".
struct Tree {
  std::string root;
  Tree() {
    std::string tmpl = (fs::temp_directory_path() / "abrisk-XXXXXX").string();
    root = fs::canonical(::mkdtemp(tmpl.data())).string();
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  std::string path(const std::string& rel) const { return root + "/" + rel; }
  std::string log() const { return path("git.log"); }
  std::string write(const std::string& rel, const std::string& content) const {
    const std::string p = path(rel);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  /// The fake git at rel (a directory to put on PATH holds it).
  std::string git(const std::string& rel, const Git& g) const {
    std::string s = "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + log() + "'\necho >> '" + log() + "'\n" + g.extra;
    s += "if [ \"$#\" = 2 ] && [ \"$1\" = rev-parse ] && [ \"$2\" = --show-toplevel ]; then\n";
    s += g.toplevel ? "  printf '%s\\n' '" + *g.toplevel + "'\n  exit 0\n" : "  exit 128\n";
    s += "fi\nprintf '";
    for (unsigned char c : g.output) {
      char oct[8];
      std::snprintf(oct, sizeof oct, "\\%03o", c);
      s += oct;
    }
    s += "'\nexit " + std::to_string(g.code) + "\n";
    const std::string p = write(rel, s);
    fs::permissions(p, fs::perms(0755));
    return p;
  }
  /// The runs of the fake git so far, one entry per run.
  std::vector<std::string> runs() const {
    std::vector<std::string> out;
    std::ifstream in(log());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  /// A git directory at rel: HEAD holding `head`, and the other files given.
  void gitDir(const std::string& rel, const std::string& head, bool index, bool packed,
              const std::vector<std::string>& refs = {}) const {
    fs::create_directories(path(rel));
    write(rel + "/HEAD", head);
    if (index) write(rel + "/index", "DIRC");
    if (packed) write(rel + "/packed-refs", "# pack-refs\n");
    for (const std::string& r : refs) write(rel + "/" + r, "0123abcd\n");
  }
};

/// What one run of a computation against the recording host did.
struct Outcome {
  std::string result;               // the value printed, or "error: <text>"
  std::vector<std::string> files;   // dependent files, in order
  std::vector<std::string> ops;     // the host's requests, in order
  std::string stderrText;           // what the run wrote to standard error
};

inline std::string join(const std::vector<std::string>& xs, char sep) {
  std::string s;
  for (const std::string& x : xs) s += x + sep;
  return s;
}
inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

/// Runs `body` against a fresh `StandInHost` in a child process whose PATH
/// is `path` and whose current directory is `cwd`. `body` gives the result
/// text.
inline Outcome runIn(const std::string& path, const std::string& cwd,
                     const std::function<std::string(S::StandInHost&)>& body) {
  const std::string text = suite_test::inChildProcess([&] {
    ::setenv("PATH", path.c_str(), 1);
    if (::chdir(cwd.c_str()) != 0) return std::string("no chdir");
    S::StandInHost host;
    std::string result;
    testing::internal::CaptureStderr();
    try {
      result = body(host);
    } catch (const std::exception& e) {
      result = std::string("error: ") + e.what();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> files;
    for (const std::u32string& f : host.dependentFiles()) files.push_back(platform::toUtf8(f));
    return result + '\x1d' + join(files, '\x1e') + '\x1d' + join(host.operations(), '\x1e') + '\x1d' + err + '\x1d';
  });
  const std::vector<std::string> parts = split(text, '\x1d');
  if (parts.size() != 4) return Outcome{"child failed: " + text, {}, {}, {}};
  return Outcome{parts[0], split(parts[1], '\x1e'), split(parts[2], '\x1e'), parts[3]};
}

/// Runs a splice; its result is the expression printed as data.
inline Outcome runSplice(const std::string& path, const std::string& cwd, const S::Q<S::Exp>& splice) {
  return runIn(path, cwd, [&](S::StandInHost& h) { return platform::show(S::runQ(h, splice)); });
}

inline std::string conTrue() { return platform::show(S::Exp(S::ConE{S::trueName()})); }
inline std::string conFalse() { return platform::show(S::Exp(S::ConE{S::falseName()})); }
inline std::string stringLit(const std::string& s) { return "LitE (StringL " + platform::show(platform::fromUtf8(s)) + ")"; }

}  // namespace abrisk_test
