// lectoria-convert: runs standard input through the conversion pipeline exactly as a converter
// window does and writes the result as UTF-8 to standard output, ending in a line end. The input
// is taken or refused as the window takes or refuses a dropped file (TextEncoding), and read as
// the window's input area hands its text over (InputText), so no-break spaces, line and
// paragraph separators, CR LF pairs and a byte order mark come out as in the window. Every
// option is on unless "--off KEY" turns it off; KEY is a preference key such as joinLines.

#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/InputText.h"
#include "conversion/TextEncoding.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* usageLine = "usage: lectoria-convert [--off KEY]... < input > output\n";

// What turning each option off keeps, in the order of the option table.
struct OffOption {
    const char* key;
    const char* meaning;
};
constexpr OffOption offOptions[] = {
    {"leadingVerseNumbers", "keep verse numbers"},
    {"leadingBookVerse", "keep a reference such as John 3:16 at the start of a line"},
    {"trailingBookVerse", "keep such a reference at the end of a line"},
    {"parensReferences", "keep cross-reference marks such as (A)"},
    {"bracketReferences", "keep footnote marks such as [a]"},
    {"blankLines", "keep blank lines"},
    {"multipleSpaces", "keep runs of spaces and tabs"},
    {"titleLines", "keep title lines (lines without punctuation)"},
    {"titleLinesWithBlank", "keep title lines that stand before a blank line"},
    {"joinLines", "keep the lines as they are instead of joining them"},
    {"changecaps", "keep words written all in capitals"},
};

int help() {
    std::fputs(usageLine, stdout);
    std::fputs(
        "\n"
        "Cleans up scripture text copied from web sites, as a Lectoria converter window does:\n"
        "reads the text from standard input only (no file arguments) and writes the converted\n"
        "text as UTF-8 to standard output, ending in a line end.\n"
        "\n"
        "The input is UTF-8, with or without a byte order mark, or UTF-16 or UTF-32 with one.\n"
        "Anything else (NUL bytes, Latin-1 text) is refused: the reason goes to standard error,\n"
        "nothing to standard output, and the status is 1.\n"
        "\n"
        "Every option is on unless turned off:\n",
        stdout);
    for (const OffOption& option : offOptions)
        std::fprintf(stdout, "  --off %-20s %s\n", option.key, option.meaning);
    std::fputs("  --help                     print this help\n"
               "\n"
               "Status: 0 converted, 1 input refused or not read, 2 a bad argument.\n",
               stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A bad argument: what was wrong, then the usage.
int badArgument(const QString& what) {
    std::fprintf(stderr, "lectoria-convert: %s\n", qPrintable(what));
    std::fputs(usageLine, stderr);
    std::fputs("Try 'lectoria-convert --help' for the options.\n", stderr);
    return 2;
}

int refuse(const QString& reason) {
    std::fprintf(stderr, "lectoria-convert: standard input is refused: %s\n",
                 qUtf8Printable(reason));
    return 1;
}

int convertAndWrite(TextEncoding::Decoded decoded, const ConversionOptions& options) {
    if (!decoded.ok())
        return refuse(decoded.reason);
    QString converted =
        ConversionPipeline::convertText(InputText::asAreaGivesIt(std::move(decoded.text)), options);
    // A text file's last line ends in a line end too.
    if (!converted.isEmpty() && !converted.endsWith(QLatin1Char('\n')))
        converted += QLatin1Char('\n');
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
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help"))
            return help();
        if (argument != QLatin1String("--off")) {
            if (argument.startsWith(QLatin1Char('-')))
                return badArgument(QStringLiteral("unknown argument '%1'").arg(argument));
            return badArgument(QStringLiteral("unexpected argument '%1': the text is read from "
                                              "standard input only")
                                   .arg(argument));
        }
        if (i + 1 >= argc)
            return badArgument(QStringLiteral("--off needs the key of an option"));
        const QString key = QString::fromLocal8Bit(argv[++i]);
        if (!options.set(key, false))
            return badArgument(QStringLiteral("no option has the key '%1'").arg(key));
    }

#ifdef Q_OS_UNIX
    // A file on standard input is mapped and decoded where it lies, without a buffer of its own.
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        lseek(STDIN_FILENO, 0, SEEK_CUR) == 0) {
        prepareHeap(info.st_size);
        void* mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                            STDIN_FILENO, 0);
        if (mapped != MAP_FAILED) {
            TextEncoding::Decoded decoded = TextEncoding::decode(
                QByteArrayView(static_cast<const char*>(mapped), qsizetype(info.st_size)));
            munmap(mapped, size_t(info.st_size));
            return convertAndWrite(std::move(decoded), options);
        }
    }
#endif
    // QFile sizes its buffer from the file when standard input is one, instead of growing it.
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        std::fputs("lectoria-convert: cannot read standard input\n", stderr);
        return 1;
    }
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        std::fputs("lectoria-convert: cannot read standard input\n", stderr);
        return 1;
    }
    TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    bytes = QByteArray();
    return convertAndWrite(std::move(decoded), options);
}
