#include <Data/Strict/Classes.hpp>
