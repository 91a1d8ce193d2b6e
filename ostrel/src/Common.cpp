#include <Text/Regex/ZOVI/Common.hpp>

namespace Text::Regex::ZOVI::Common {

namespace {
template <class Alt, class Node>
const Alt& need(const Node& n, std::string_view field) {
  const Alt* a = std::get_if<Alt>(&n.v);
  if (!a) platform::recordSelectorError(field);
  return *a;
}
}  // namespace

QT Simple(TagUpdateList qt_win, CharMap<NfaMoves> qt_trans, NfaMoves qt_other) {
  return QT(std::make_shared<const QTNode>(QTNode{QTSimple{std::move(qt_win), std::move(qt_trans), std::move(qt_other)}}));
}
QT Testing(WhichTest qt_test, EnumSet<DoPa> qt_dopas, QT qt_a, QT qt_b) {
  return QT(std::make_shared<const QTNode>(QTNode{QTTesting{qt_test, std::move(qt_dopas), std::move(qt_a), std::move(qt_b)}}));
}
const TagUpdateList& qt_win(const QT& q) { return need<QTSimple>(q.node(), "qt_win").qt_win; }
const CharMap<NfaMoves>& qt_trans(const QT& q) { return need<QTSimple>(q.node(), "qt_trans").qt_trans; }
const NfaMoves& qt_other(const QT& q) { return need<QTSimple>(q.node(), "qt_other").qt_other; }
WhichTest qt_test(const QT& q) { return need<QTTesting>(q.node(), "qt_test").qt_test; }
const EnumSet<DoPa>& qt_dopas(const QT& q) { return need<QTTesting>(q.node(), "qt_dopas").qt_dopas; }
const QT& qt_a(const QT& q) { return need<QTTesting>(q.node(), "qt_a").qt_a; }
const QT& qt_b(const QT& q) { return need<QTTesting>(q.node(), "qt_b").qt_b; }

Transition::Transition(DFA trans_many, DFA trans_single, DTrans trans_how) {
  auto c = std::make_shared<TransitionCell>();
  c->many.publish(trans_many);
  c->single.publish(trans_single);
  c->how = std::move(trans_how);
  c_ = std::move(c);
}

DT Simple_(platform::IntMap<Instructions> dt_win, CharMap<Transition> dt_trans, Transition dt_other) {
  return DT(std::make_shared<const DTNode>(DTNode{DTSimple{std::move(dt_win), std::move(dt_trans), std::move(dt_other)}}));
}
DT Testing_(WhichTest dt_test, EnumSet<DoPa> dt_dopas, DT dt_a, DT dt_b) {
  return DT(std::make_shared<const DTNode>(DTNode{DTTesting{dt_test, std::move(dt_dopas), std::move(dt_a), std::move(dt_b)}}));
}
const platform::IntMap<Instructions>& dt_win(const DT& d) { return need<DTSimple>(d.node(), "dt_win").dt_win; }
const CharMap<Transition>& dt_trans(const DT& d) { return need<DTSimple>(d.node(), "dt_trans").dt_trans; }
const Transition& dt_other(const DT& d) { return need<DTSimple>(d.node(), "dt_other").dt_other; }
WhichTest dt_test(const DT& d) { return need<DTTesting>(d.node(), "dt_test").dt_test; }
const EnumSet<DoPa>& dt_dopas(const DT& d) { return need<DTTesting>(d.node(), "dt_dopas").dt_dopas; }
const DT& dt_a(const DT& d) { return need<DTTesting>(d.node(), "dt_a").dt_a; }
const DT& dt_b(const DT& d) { return need<DTTesting>(d.node(), "dt_b").dt_b; }

DFA StateGraph::adopt(StateSet d_id, DT d_dt) const {
  std::lock_guard<std::mutex> lock(m_);
  states_.push_back(DFAState{std::move(d_id), std::move(d_dt)});
  return DFA(&states_.back());
}
std::size_t StateGraph::size() const {
  std::lock_guard<std::mutex> lock(m_);
  return states_.size();
}

}  // namespace Text::Regex::ZOVI::Common
