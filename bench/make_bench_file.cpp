// Writes a benchmark questionnaire: make_bench_file ROWS OUT (ROWS -1: typical),
// make_bench_file --sub-items N OUT for one row of N sub-items, or
// make_bench_file --four-lists ROWS OUT for ROWS rows shared by the four lists;
// make_bench_file --state-folder DRAFTS VERSIONS FOLDER fills a state folder
// with that many drafts and earlier versions.

#include "bench/bench_files.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArrayView(argv[1]) == "--state-folder") {
        try {
            anketer::bench::fillStateFolder(QString::fromLocal8Bit(argv[4]), std::atoi(argv[2]),
                                            std::atoi(argv[3]));
        } catch (...) {
            return 1;
        }
        return 0;
    }
    const bool subItems = argc == 4 && QByteArrayView(argv[1]) == "--sub-items";
    const bool fourLists = argc == 4 && QByteArrayView(argv[1]) == "--four-lists";
    if (argc != 3 && !subItems && !fourLists) {
        std::fputs("usage: make_bench_file ROWS OUT | make_bench_file --sub-items N OUT | "
                   "make_bench_file --four-lists ROWS OUT | "
                   "make_bench_file --state-folder DRAFTS VERSIONS FOLDER\n",
                   stderr);
        return 2;
    }
    const qsizetype count = std::atoll(argv[argc - 2]);
    const QByteArray bytes = subItems    ? anketer::bench::questionnaireWithSubItems(count)
                             : fourLists ? anketer::bench::questionnaireWithRowsInFourLists(count)
                             : count < 0 ? anketer::bench::typicalQuestionnaire()
                                         : anketer::bench::questionnaireWithRows(count);
    QFile file(QString::fromLocal8Bit(argv[argc - 1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}
