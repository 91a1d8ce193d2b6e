// Documented declarations and the current module.
#include <Language/Haskell/Quillet/Lib/Internal.hpp>

#include <utility>

namespace Language::Haskell::Quillet::Lib::Internal {

namespace {

// Names of declarations, constructors and record fields share this one kind of location. The
// arguments of a function or constructor use `ArgDoc` instead, which needs a position as well as a
// name.
DocLoc decl(const Name& n) { return DeclDoc{n}; }

/// The names a constructor defines: its own, the inner one's under
/// `ForallC`, every name of a GADT constructor.
std::vector<Name> constructorNames(Con c) {
  while (auto f = c.as<ForallC>()) c = Con(f->con);
  // By now the loop has removed every outer `ForallC`, however deeply nested, so the tests below
  // see the constructor that carries the name.
  if (auto x = c.as<NormalC>()) return {x->name};
  if (auto x = c.as<RecC>()) return {x->name};
  if (auto x = c.as<InfixC>()) return {x->name};
  // One GADT declaration can introduce several constructors at once: `A, B :: Int -> T` yields
  // both A and B, and `docCons` then gives each of them the same texts.
  if (auto x = c.as<GadtC>()) return x->names;
  if (auto x = c.as<RecGadtC>()) return x->names;
  return {};
}

/// Attaches the present texts to `ArgDoc` n i, in position order.
void putArgDocs(Quasi& h, const Name& n, const std::vector<DocText>& docs) {
  // An absent text still takes up its position. With texts {none, "size"} nothing is put for
  // argument 0 and "size" goes to argument 1.
  for (std::size_t i = 0; i < docs.size(); ++i)
    if (docs[i]) h.qPutDoc(ArgDoc{n, static_cast<std::int64_t>(i)}, *docs[i]);
}

/// The finalizer step that documents the arguments of a function or
/// pattern synonym.
Q<platform::Unit> argDocsStep(Name n, std::vector<DocText> docs) {
  // The step owns its name and texts because it is registered as a finalizer and runs after the
  // builder that made it has returned.
  return then(Q<platform::Unit>([n = std::move(n), docs = std::move(docs)](Quasi& h) {
                putArgDocs(h, n, docs);
                return platform::unit;
              }),
              emptyDocStep());
}

/// The finalizer step that runs `docCons` on each constructor in order.
Q<platform::Unit> consDocsStep(std::vector<DocCon> cons) {
  // The coroutine reads `cons` through the lambda object, not from its own frame, so that object
  // has to live until the coroutine has finished.
  return Q<platform::Unit>::fromDeep([cons = std::move(cons)](Quasi& h) -> platform::Deep<platform::Unit> {
    for (const DocCon& c : cons) {
      // The computation is held in a local so that it stays alive for the whole of the awaited
      // step.
      const Q<platform::Unit> step = docCons(c);
      (void)co_await step.step(h);
    }
    co_return platform::unit;
  });
}

/// Registers `finalizer`, then runs `build` (wrapped in `withDecDoc` when
/// `doc` is present).
Q<Dec> documented(Q<platform::Unit> finalizer, Q<Dec> build, const DocText& doc) {
  // Without a text the build is passed on unchanged, so no finalizer is registered for the
  // declaration itself.
  Q<Dec> body = doc ? withDecDoc(*doc, std::move(build)) : std::move(build);
  // The order matters to the finalizer list: the one for arguments or constructors is registered
  // before the build runs, while the one from `withDecDoc` follows once the declaration exists.
  return then(addModFinalizer(std::move(finalizer)), body);
}

// Copies the constructor computations and leaves the triples intact, so callers must use it before
// they move `cons` into `consDocsStep`.
std::vector<Q<Con>> constructorsOf(const std::vector<DocCon>& cons) {
  std::vector<Q<Con>> out;
  out.reserve(cons.size());
  for (const DocCon& c : cons) out.push_back(std::get<0>(c));
  return out;
}

}  // namespace

// Finds where the documentation of a finished declaration belongs; an empty result means it has no
// such place. `Visit` has no catch-all overload, so a new alternative of `Dec` needs a decision
// here before this compiles.
std::optional<DocLoc> declarationDocLoc(const Dec& d) {
  struct Visit {
    std::optional<DocLoc> operator()(const FunD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const ValD& x) const {
      // Just a plain variable pattern names a single thing to document. A binding such as `(a, b)
      // = e` gives no location.
      if (auto v = x.pat.as<VarP>()) return decl(v->name);
      return std::nullopt;
    }
    std::optional<DocLoc> operator()(const DataD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const NewtypeD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const ClassD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const TySynD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const SigD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const DataFamilyD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const PatSynD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const PatSynSigD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const InfixD& x) const { return decl(x.name); }
    std::optional<DocLoc> operator()(const ForeignD& x) const {
      if (auto i = x.foreign.as<ImportF>()) return decl(i->name);
      // This dereferences without a test, so it relies on `ExportF` being the sole alternative to
      // `ImportF`.
      return decl(x.foreign.as<ExportF>()->name);
    }
    std::optional<DocLoc> operator()(const OpenTypeFamilyD& x) const { return decl(x.head.name); }
    std::optional<DocLoc> operator()(const ClosedTypeFamilyD& x) const { return decl(x.head.name); }
    // An instance has no name of its own, so its head type identifies it. The data, newtype and
    // type instances below follow the same rule, the last one through the left side of its
    // equation.
    std::optional<DocLoc> operator()(const InstanceD& x) const { return DocLoc(InstDoc{x.head}); }
    std::optional<DocLoc> operator()(const DataInstD& x) const { return DocLoc(InstDoc{x.head}); }
    std::optional<DocLoc> operator()(const NewtypeInstD& x) const { return DocLoc(InstDoc{x.head}); }
    std::optional<DocLoc> operator()(const TySynInstD& x) const { return DocLoc(InstDoc{x.eqn.lhs}); }
    // From here on the declarations have no documentation place, and a text given to `withDecDoc`
    // for one of them is dropped without an error.
    std::optional<DocLoc> operator()(const KiSigD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const DefaultD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const PragmaD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const RoleAnnotD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const StandaloneDerivD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const DefaultSigD&) const { return std::nullopt; }
    std::optional<DocLoc> operator()(const ImplicitParamBindD&) const { return std::nullopt; }
  };
  return std::visit(Visit{}, d.variant());
}

// Runs `dec` first, because the place for the text can be worked out only from the finished
// declaration, and then returns that declaration unchanged.
Q<Dec> withDecDoc(std::u32string doc, Q<Dec> dec) {
  return Q<Dec>::fromDeep([doc = std::move(doc), dec = std::move(dec)](Quasi& h) -> platform::Deep<Dec> {
    Dec d = co_await dec.step(h);
    if (std::optional<DocLoc> place = declarationDocLoc(d)) {
      // The text is put by a finalizer and not at once, since the declaration has merely been
      // built at this point and is not yet part of the module.
      const Q<platform::Unit> later = addModFinalizer(putDoc(*place, doc));
      (void)co_await later.step(h);
    }
    co_return d;
  });
}

// Runs the whole list once, then sends each declaration through `withDecDoc` with the same text.
// For a signature and a definition of `f`, both lead to the location of `f`, so the text is
// registered twice for it.
Q<std::vector<Dec>> withDecsDoc(std::u32string doc, Q<std::vector<Dec>> decs) {
  return Q<std::vector<Dec>>::fromDeep(
      [doc = std::move(doc), decs = std::move(decs)](Quasi& h) -> platform::Deep<std::vector<Dec>> {
        std::vector<Dec> ds = co_await decs.step(h);
        std::vector<Dec> out;
        out.reserve(ds.size());
        for (Dec& d : ds) {
          const Q<Dec> one = withDecDoc(doc, pure(std::move(d)));
          Dec r = co_await one.step(h);
          out.push_back(std::move(r));
        }
        co_return out;
      });
}

// Runs the constructor to learn its names, then puts the texts directly through `h`. It registers
// no finalizer itself, so callers such as `consDocsStep` have to be run as one.
Q<platform::Unit> docCons(DocCon dc) {
  return Q<platform::Unit>::fromDeep([dc = std::move(dc)](Quasi& h) -> platform::Deep<platform::Unit> {
    const auto& [con, doc, argDocs] = dc;
    Con c = co_await con.step(h);
    const std::vector<Name> names = constructorNames(c);
    if (doc)
      for (const Name& n : names) h.qPutDoc(decl(n), *doc);
    if (auto rec = c.as<RecC>()) {
      // record fields are documented by name, never by position
      const auto& fields = rec->varBangTypes;
      // Fields and texts are paired up to the shorter list: with three fields and two texts the
      // last field stays undocumented, and surplus texts are ignored.
      for (std::size_t i = 0; i < fields.size() && i < argDocs.size(); ++i)
        if (argDocs[i]) h.qPutDoc(decl(std::get<0>(fields[i])), *argDocs[i]);
    } else {
      // Every name gets the full set of argument texts, so for `A, B :: Int -> T` the first text
      // goes to argument 0 of A and also to argument 0 of B.
      for (const Name& n : names) putArgDocs(h, n, argDocs);
    }
    co_return platform::unit;
  });
}

Q<Dec> funD_doc(Name n, std::vector<Q<Clause>> clauses, DocText doc, std::vector<DocText> argDocs) {
  // The step takes a copy of the name here, before the next line moves `n` into the builder.
  Q<platform::Unit> fin = argDocsStep(n, std::move(argDocs));
  return documented(std::move(fin), funD(std::move(n), std::move(clauses)), doc);
}

Q<Dec> patSynD_doc(Name n, Q<PatSynArgs> args, Q<PatSynDir> dir, Q<Pat> pat, DocText doc,
                   std::vector<DocText> argDocs) {
  Q<platform::Unit> fin = argDocsStep(n, std::move(argDocs));
  return documented(std::move(fin), patSynD(std::move(n), std::move(args), std::move(dir), std::move(pat)), doc);
}

Q<Dec> dataD_doc(Q<Cxt> c, Name n, std::vector<Q<TyVarBndrUnit>> bs, std::optional<Q<Kind>> k,
                 std::vector<DocCon> cons, std::vector<Q<DerivClause>> derivs, DocText doc) {
  // The copies must be taken before `cons` is moved into the finalizer step. One set builds the
  // declaration, and the other is run by `docCons` for its names.
  std::vector<Q<Con>> qs = constructorsOf(cons);
  return documented(consDocsStep(std::move(cons)),
                    dataD(std::move(c), std::move(n), std::move(bs), std::move(k), std::move(qs), std::move(derivs)),
                    doc);
}

Q<Dec> newtypeD_doc(Q<Cxt> c, Name n, std::vector<Q<TyVarBndrUnit>> bs, std::optional<Q<Kind>> k, DocCon con,
                    std::vector<Q<DerivClause>> derivs, DocText doc) {
  Q<Con> q = std::get<0>(con);
  return documented(consDocsStep({std::move(con)}),
                    newtypeD(std::move(c), std::move(n), std::move(bs), std::move(k), std::move(q), std::move(derivs)),
                    doc);
}

// The optional `doc` is attached to the instance head, as `declarationDocLoc` decides, while the
// constructor texts are attached to the constructors' own names.
Q<Dec> dataInstD_doc(Q<Cxt> c, std::optional<std::vector<Q<TyVarBndrUnit>>> bs, Q<Type> head,
                     std::optional<Q<Kind>> k, std::vector<DocCon> cons, std::vector<Q<DerivClause>> derivs,
                     DocText doc) {
  std::vector<Q<Con>> qs = constructorsOf(cons);
  return documented(consDocsStep(std::move(cons)),
                    dataInstD(std::move(c), std::move(bs), std::move(head), std::move(k), std::move(qs),
                              std::move(derivs)),
                    doc);
}

Q<Dec> newtypeInstD_doc(Q<Cxt> c, std::optional<std::vector<Q<TyVarBndrUnit>>> bs, Q<Type> head,
                        std::optional<Q<Kind>> k, DocCon con, std::vector<Q<DerivClause>> derivs, DocText doc) {
  Q<Con> q = std::get<0>(con);
  return documented(consDocsStep({std::move(con)}),
                    newtypeInstD(std::move(c), std::move(bs), std::move(head), std::move(k), std::move(q),
                                 std::move(derivs)),
                    doc);
}

// Derives the module from the current source location, keeping its package and module names and
// dropping the position.
Q<Module> thisModule() {
  return fmap([](const Loc& l) { return Module{PkgName{l.loc_package}, ModName{l.loc_module}}; }, location());
}

}  // namespace Language::Haskell::Quillet::Lib::Internal
