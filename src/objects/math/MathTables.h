#ifndef ORVANDELLE_MATH_TABLES_H
#define ORVANDELLE_MATH_TABLES_H

// 361 entries, indexed by whole degrees 0..360, so that 360 needs no wrap.
const int TABLE_ENTRIES = 361;

extern const float FLOAT_SIN_TABLE[TABLE_ENTRIES];
extern const float FLOAT_COS_TABLE[TABLE_ENTRIES];
// sin and cos times 1024, for the fixed-point rotated blit.
extern const int INT_SIN_TABLE[TABLE_ENTRIES];
extern const int INT_COS_TABLE[TABLE_ENTRIES];

#endif
