/*
 * Solves one maximum flow for a class and reads an ordered list of slot and course choices from
 * it. Flow runs from the source through a node for each course and lesson type, then a node for a
 * day of the week, then the slot, to the sink. The edge capacities hold the lessons missing, the
 * room left by the day limit and the single use of a slot. After the run, the day-to-slot edges
 * that carry flow become the plan; the function places nothing itself.
 */
#include "scheduling/SlotPlan.h"

#include <algorithm>
#include <vector>

#include "model/Lookups.h"
#include "model/School.h"
#include "rules/LessonCounters.h"
#include "rules/LessonOps.h"
#include "rules/RuleHelpers.h"
#include "scheduling/CompletionCheck.h"
#include "scheduling/FullAutoCells.h"
#include "scheduling/MaxFlow.h"

namespace zu {

using rules::TypeOf;
using namespace fullauto;

namespace {
// Plan steps (cells read, slots tried, flow edges built and walked) taken
// as one placement test in the run's work.
constexpr quint64 kPlanStepsPerTest = 16;
// The flow's walks counted per edge built.
constexpr quint64 kFlowStepsPerEdge = 4;
}  // namespace

QList<SlotChoice> PlanSlots(qint16 ban, const QList<int>& empty, const QList<qint16>& courses,
                            const std::function<bool(int, qint16)>& fits) {
  QList<SlotChoice> plan;
  const int W = rules::Weeks(), D = rules::Days(), stride = rules::DayStride();
  if (empty.isEmpty() || courses.isEmpty() || W <= 0 || D <= 0) return plan;
  const ClassRecord& c = M.Classes[ban];
  const int last = lastCellOf(c);
  const qint16 types = qint16(M.所有课性质.size());
  MaxFlow net;
  const int source = net.AddNode(), sink = net.AddNode();
  std::vector<int> slotNode(empty.size());
  for (qsizetype i = 0; i < empty.size(); ++i) {
    slotNode[size_t(i)] = net.AddNode();
    // Capacity 1 lets at most one course win this entry of empty.
    net.AddEdge(slotNode[size_t(i)], sink, 1);
  }
  // Per slot, the courses that fit it and their edges.
  struct Edge {
    qsizetype slot;
    qint16 km;
    int edge;
  };
  std::vector<Edge> edges;
  std::vector<int> fitting(size_t(empty.size()), 0);
  quint64 steps = 0;
  for (qint16 k : courses) {
    const ClassSubjectRecord& s = c.科目[k];
    if (s.名称.isEmpty()) continue;
    for (qint16 t = 0; t < types; ++t) {
      // Rounded down, because a choice stands for every week copy of a slot: with 2 weeks and 5
      // lessons missing, 2 whole slots are planned and the odd lesson stays out.
      const int lessons = RemainingByType(ban, k, t) / W;
      if (lessons <= 0) continue;
      const int course = net.AddNode();
      net.AddEdge(source, course, lessons);
      // What the day limit leaves on each day of the week, the fullest week
      // counted.
      const qint16 limit = CourseDayLimit(s, t);
      std::vector<int> held(size_t(stride), 0);
      steps += quint64(last + 1 + empty.size());
      // held is indexed by day * W + week, the same index the room loop below uses.
      for (int x = 0; x <= last; ++x)
        if (TypeOf(x) == t && SameText(c.课表[x].课程, s.名称)) ++held[size_t(x % stride)];
      std::vector<int> dayNode(size_t(D), -1);
      for (qsizetype i = 0; i < empty.size(); ++i) {
        const int d = empty[i];
        if (TypeOf(d) != t || !fits(d, k)) continue;
        const int day = (d / W) % D;
        // The day node is made at the first slot of that day the course fits. With 2 lessons
        // missing and room for 3 in one week but 1 in the other, its capacity is 1. A day without
        // room gets no node, so its slots gain no edge and do not raise fitting.
        if (dayNode[size_t(day)] < 0) {
          int room = lessons;
          for (int w = 0; w < W; ++w)
            room = std::min(room, RoomLeft(limit, held[size_t(day * W + w)]));
          if (room <= 0) continue;
          dayNode[size_t(day)] = net.AddNode();
          net.AddEdge(course, dayNode[size_t(day)], room);
        }
        edges.push_back({i, k, net.AddEdge(dayNode[size_t(day)], slotNode[size_t(i)], 1)});
        ++fitting[size_t(i)];
      }
    }
  }
  net.Run(source, sink);
  steps += kFlowStepsPerEdge * quint64(edges.size() + empty.size());
  CountWorkAsTests(steps / kPlanStepsPerTest);
  std::vector<qsizetype> order;
  for (const Edge& e : edges)
    if (net.Flow(e.edge) > 0) order.push_back(qsizetype(&e - edges.data()));
  // A slot that one course fits comes before a slot that three fit; equal counts keep the visiting
  // order of empty.
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    const qsizetype sa = edges[size_t(a)].slot, sb = edges[size_t(b)].slot;
    return fitting[size_t(sa)] != fitting[size_t(sb)] ? fitting[size_t(sa)] < fitting[size_t(sb)]
                                                      : sa < sb;
  });
  for (qsizetype i : order) plan.append({empty[edges[size_t(i)].slot], edges[size_t(i)].km});
  return plan;
}

}  // namespace zu
