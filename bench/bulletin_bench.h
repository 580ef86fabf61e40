// Speed of the bulletin writer: the whole bulletin from full lists (150
// entries in each almanac list, 80 in each user list) into memory, and
// WriteWrapped alone on long texts into an output that drops its bytes.
#ifndef KESTOVAR_BENCH_BULLETIN_BENCH_H_
#define KESTOVAR_BENCH_BULLETIN_BENCH_H_

namespace kestovar::bench {

void RegisterBulletinBenchmarks();

}  // namespace kestovar::bench

#endif  // KESTOVAR_BENCH_BULLETIN_BENCH_H_
