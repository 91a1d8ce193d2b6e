// Control/Comonad.hpp — comonads, position-wise application and their
// instances for the platform's types (see the headers below for the guide):
//
//   Control/Comonad/Comonad.hpp       the class Comonad, extend/duplicate/extract, =>>, =<=, =>=, liftW, wfix
//   Control/Comonad/ComonadApply.hpp  the class ComonadApply, <@>, @>, <@, <@@>, liftW2, liftW3
//   Control/Comonad/Cokleisli.hpp     co-Kleisli arrows with their functor, monad and arrow instances
//   Control/Comonad/Instances.hpp     the instances for pairs, Arg, functions, Identity, Tagged,
//                                     IdentityT, Tree, NonEmpty and the functor Sum
//
// Included on their own: the transformers Control/Comonad/Trans/Env.hpp (EnvT, its reflective
// record in Trans/Env/Data.hpp), Trans/Store.hpp (StoreT) and Trans/Traced.hpp (TracedT), and
// the classes that lift their operations, Control/Comonad/Env/Class.hpp, Store/Class.hpp and
// Traced/Class.hpp.
//
//   Control::Comonad::duplicate(std::pair(3, 4));                  // (3, (3, 4))
//
// Thread-safety: all operations are pure.
#pragma once

#include <Control/Comonad/Comonad.hpp>
#include <Control/Comonad/ComonadApply.hpp>
#include <Control/Comonad/Cokleisli.hpp>
#include <Control/Comonad/Instances.hpp>
