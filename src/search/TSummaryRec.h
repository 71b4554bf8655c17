#pragma once

namespace search {

// One group of a summary: how many records it has (weighted by the quantity field when there is one)
// and the sum of their values.
struct TSummaryRec
{
    int Count = 0;
    long double Sum = 0;
};

} // namespace search
