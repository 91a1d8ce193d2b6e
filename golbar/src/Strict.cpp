// Strict whole-input reading over the platform's handles.
#include <System/IO/Strict.hpp>

#include <platform/Utf8.hpp>

namespace System::IO::Strict {

std::u32string hGetContents(platform::Handle& h) {
  platform::ContentsReader reader = platform::hGetContentsLazy(h);
  std::u32string out;
  try {
    while (auto chunk = reader.next()) out += *chunk;
  } catch (...) {
    // The reader closes the handle on its own errors; anything else that
    // stops the read (memory) must not leave it semi-closed either.
    if (!h.isClosed()) h.close();
    throw;
  }
  return out;
}

std::u32string getContents() { return hGetContents(platform::stdinHandle()); }

std::u32string readFile(std::u32string_view path) {
  const std::string name = platform::toUtf8(path);
  if (path.find(U'\0') != std::u32string_view::npos)
    throw platform::IOError(std::nullopt, platform::IOErrorType::InvalidArgument, "openFile",
                            "file name holds a NUL character", std::nullopt, name);
  platform::Handle h = platform::Handle::open(name, platform::IOMode::Read);
  return hGetContents(h);
}

void interact(const std::function<std::u32string(const std::u32string&)>& f) {
  const std::u32string in = getContents();
  platform::Handle& out = platform::stdoutHandle();
  platform::hPutStr(out, f(in));
  platform::hFlush(out);
}

}  // namespace System::IO::Strict
