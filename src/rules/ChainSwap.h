#pragma once
// The chain exchange: exchanges the lessons of two cells of one class when
// the plain exchange is refused, by first moving other lessons out of the
// way (freeing the two teachers in their other classes, week copy by week
// copy, through a third cell, or by repairs aimed at the refusing rule).

#include <QtGlobal>

namespace zu {

// Deepest nesting of the chain exchanges that free a teacher in another
// class; a deeper one is refused.
constexpr int kMaxChainDepth = 6;

// 0 when the exchange of cells `a` and `b` of class `ban` was made (a's
// former lesson now stands in b), 1 when not. `allWeeks` -1 exchanges every
// week copy of the two slots (a and b are then week-0 cells); 0 only the
// given week copy where a repair is needed. Every exchange it makes passes
// its rule test; when the exchange is not made, everything it moved is put
// back and nothing is recorded. It begins no undo step: its changes are
// recorded under the caller's. Each class cell takes part in at most 8
// calls between two emptyings of M.SwapAttempts, which the caller empties.
qint16 ChainSwap(qint16 ban, qint16 a, qint16 b, qint16 allWeeks, qint16 level);

}  // namespace zu
