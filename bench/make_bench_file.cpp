// Writes a benchmark questionnaire: make_bench_file ROWS OUT (ROWS -1: typical).

#include "bench/bench_files.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: make_bench_file ROWS OUT\n", stderr);
        return 2;
    }
    const qsizetype rows = std::atoll(argv[1]);
    const QByteArray bytes = rows < 0 ? anketer::bench::typicalQuestionnaire()
                                      : anketer::bench::questionnaireWithRows(rows);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}
