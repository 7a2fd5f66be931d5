// Writes a benchmark questionnaire: make_bench_file ROWS OUT (ROWS -1: typical),
// or make_bench_file --sub-items N OUT for one row of N sub-items.

#include "bench/bench_files.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const bool subItems = argc == 4 && QByteArrayView(argv[1]) == "--sub-items";
    if (argc != 3 && !subItems) {
        std::fputs("usage: make_bench_file ROWS OUT | make_bench_file --sub-items N OUT\n", stderr);
        return 2;
    }
    const qsizetype count = std::atoll(argv[argc - 2]);
    const QByteArray bytes = subItems    ? anketer::bench::questionnaireWithSubItems(count)
                             : count < 0 ? anketer::bench::typicalQuestionnaire()
                                         : anketer::bench::questionnaireWithRows(count);
    QFile file(QString::fromLocal8Bit(argv[argc - 1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}
