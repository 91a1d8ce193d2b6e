// abrisk: compile-time version-control facts.
#include "tour.hpp"

// guide: begin
#include <Development/Abrisk.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int abriskProgram() {
  namespace A = Development::Abrisk;
  namespace S = Language::Haskell::Quillet::Syntax;
  // Each splice asks git about the repository of the current directory and
  // gives syntax: a string literal, or the constructor True or False. A host
  // stands in for the compiler and keeps the files the answer depends on.
  S::StandInHost host;
  const std::vector<std::pair<const char*, S::Q<S::Exp>>> splices{
      {"gitHash", A::gitHash()},         {"gitBranch", A::gitBranch()},     {"gitDescribe", A::gitDescribe()},
      {"gitCommitCount", A::gitCommitCount()}, {"gitCommitDate", A::gitCommitDate()}, {"gitDirty", A::gitDirty()}};
  for (const auto& [name, splice] : splices) std::printf("%-15s %s\n", name, platform::show(S::runQ(host, splice)).c_str());
  // Each splice registers the files its answer depends on (in the git directory).
  std::vector<std::u32string> files;
  for (const std::u32string& f : host.dependentFiles())
    if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
  std::printf("files that make the module compile again:");
  for (const std::u32string& f : files) {
    const std::size_t git = f.rfind(U".git/");
    std::printf(" %s", platform::toUtf8(git == std::u32string::npos ? f : f.substr(git + 5)).c_str());
  }
  std::printf("\n");
  return 0;
}
// guide: end

#include <platform/Directory.hpp>
#include <platform/Process.hpp>

#include <filesystem>
#include <fstream>

#include <stdlib.h>
#include <unistd.h>

void tourAbrisk() {
  tourHeading("abrisk", "compile-time version-control facts", "abrisk.cpp");
  // The program above runs in a fresh repository of one fixed commit, so
  // that every answer is the same on every machine.
  const std::optional<std::u32string> git = platform::findExecutable(U"git");
  if (!git) {
    std::printf("git is not on PATH: every splice gives its default\n");
    return;
  }
  for (const char* v : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"}) ::setenv(v, "Tour", 1);
  for (const char* v : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"}) ::setenv(v, "tour@example.org", 1);
  for (const char* v : {"GIT_AUTHOR_DATE", "GIT_COMMITTER_DATE"}) ::setenv(v, "2026-01-01T12:00:00+0000", 1);
  ::setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
  ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  std::string dir = (std::filesystem::temp_directory_path() / "abrisk-tour-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return;
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto run = [&](std::vector<std::u32string> args) {
    platform::readProcessWithExitCode(*git, args, U"", {platform::Capture::Drop, platform::Capture::Drop});
  };
  run({U"init", U"-q", U"-b", U"tour"});
  std::ofstream("notes.txt") << "the first line\n";
  run({U"add", U"notes.txt"});
  run({U"commit", U"-q", U"-m", U"First notes"});
  run({U"tag", U"-a", U"-m", U"The first release", U"v1.0"});
  abriskProgram();
  std::ofstream("notes.txt", std::ios::app) << "a second line\n";
  Language::Haskell::Quillet::Syntax::StandInHost host;
  std::printf("after a change, gitDirty gives %s\n",
              platform::show(Language::Haskell::Quillet::Syntax::runQ(host, Development::Abrisk::gitDirty())).c_str());
  std::filesystem::current_path(back);
  std::filesystem::remove_all(dir);
}
