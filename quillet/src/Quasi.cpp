// The host interfaces' defaults and the exceptions of compile-time code.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>

namespace Language::Haskell::Quillet::Syntax {

UserError::~UserError() = default;

FixIOException::FixIOException()
    : platform::Error("mfix: the fixed point was demanded before it was computed") {}
FixIOException::~FixIOException() = default;

Quote::~Quote() = default;
Quasi::~Quasi() = default;

void Quasi::liftIO(const std::function<void()>& io) { io(); }

Name Quasi::newName(const std::u32string& s) { return qNewName(s); }

void Quasi::qRunIO(const std::function<void()>& io) { liftIO(io); }

}  // namespace Language::Haskell::Quillet::Syntax
