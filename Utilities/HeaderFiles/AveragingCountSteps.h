// Averaging counts of the count fields of the measurement dialogs and the
// trace window: powers of two within the channel's range. A range of 0..0
// means the range is unknown (measurement unbound or channel not
// connected): the count is then kept within 1..65536.
#pragma once

constexpr int MaxAveragingCount = 65536;
// A typed count: clamped to the range, then rounded to a power of two
// (a tie to the larger one) that does not pass the range's maximum.
int EnteredAveragingCount(long typed, int minimum, int maximum);
// An arrow step: `stepped` is the field's value moved by one from
// `previous`; up doubles (2 stays 2 from 1), down halves, within the range.
int SteppedAveragingCount(int previous, int stepped, int minimum, int maximum);
