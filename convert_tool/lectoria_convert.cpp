// lectoria-convert: runs standard input (UTF-8) through the conversion pipeline exactly as a
// converter window does and writes the result as UTF-8 to standard output, adding nothing. The
// input is read as the window's input area hands its text over (InputText), so no-break spaces,
// line and paragraph separators, CR LF pairs and a byte order mark come out as in the window.
// Every option is on unless "--off KEY" turns it off; KEY is a preference key such as joinLines.

#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/InputText.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_LINUX
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

int usage() {
    std::fputs("usage: lectoria-convert [--off KEY]... < input > output\n"
               "KEY is one of:",
               stderr);
    for (const QString& key : ConversionOptions::keys())
        std::fprintf(stderr, " %s", qPrintable(key));
    std::fputs("\n", stderr);
    return 2;
}

int convertAndWrite(QString input, const ConversionOptions& options) {
    const QString converted =
        ConversionPipeline::convertText(InputText::asAreaGivesIt(std::move(input)), options);
    // Written a piece at a time: no second copy of a long result, and no surrogate pair cut.
    constexpr qsizetype piece = 1 << 16;
    for (qsizetype at = 0; at < converted.size();) {
        qsizetype end = std::min(at + piece, converted.size());
        if (end < converted.size() && converted.at(end - 1).isHighSurrogate())
            --end;
        const QByteArray output = QStringView(converted).sliced(at, end - at).toUtf8();
        if (std::fwrite(output.constData(), 1, size_t(output.size()), stdout) !=
            size_t(output.size())) {
            std::fputs("lectoria-convert: cannot write standard output\n", stderr);
            return 1;
        }
        at = end;
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("lectoria-convert: cannot write standard output\n", stderr);
        return 1;
    }
    return 0;
}
// The text, its lines and the result take some times the input's size in fresh memory, and
// faulting that in a small page at a time costs more than converting it. The heap is grown
// once to room for them, in large pages where the system gives them, and kept: the buffers
// that follow are carved from it.
void prepareHeap(qint64 inputBytes) {
#ifdef Q_OS_LINUX
    const size_t room = size_t(inputBytes) * 4 + (4 << 20);
    if (room > (32u << 20) || mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1 ||
        mallopt(M_TRIM_THRESHOLD, 256 << 20) != 1)
        return;
    void* block = std::malloc(room);
    if (!block)
        return;
    constexpr uintptr_t large = 2 << 20;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + large - 1) & ~(large - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + room) & ~(large - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
#else
    Q_UNUSED(inputBytes);
#endif
}

} // namespace

int main(int argc, char** argv) {
    ConversionOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--off") != 0 || i + 1 >= argc)
            return usage();
        if (!options.set(QString::fromUtf8(argv[++i]), false))
            return usage();
    }

    QString input;
#ifdef Q_OS_UNIX
    // A file on standard input is mapped and decoded where it lies, without a buffer of its own.
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        lseek(STDIN_FILENO, 0, SEEK_CUR) == 0) {
        prepareHeap(info.st_size);
        void* mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                            STDIN_FILENO, 0);
        if (mapped != MAP_FAILED) {
            input = QString::fromUtf8(static_cast<const char*>(mapped), qsizetype(info.st_size));
            munmap(mapped, size_t(info.st_size));
            return convertAndWrite(std::move(input), options);
        }
    }
#endif
    // QFile sizes its buffer from the file when standard input is one, instead of growing it.
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        std::fputs("lectoria-convert: cannot read standard input\n", stderr);
        return 1;
    }
    input = QString::fromUtf8(in.readAll());
    if (in.error() != QFileDevice::NoError) {
        std::fputs("lectoria-convert: cannot read standard input\n", stderr);
        return 1;
    }
    return convertAndWrite(std::move(input), options);
}
