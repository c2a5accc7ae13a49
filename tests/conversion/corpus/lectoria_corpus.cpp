// lectoria-corpus: writes the generated scripture corpus to standard output.
// usage: lectoria-corpus [BYTES [single]]   (default 4 MiB, several lines)

#include "ScriptureCorpus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    qsizetype bytes = 4 << 20;
    if (argc > 1)
        bytes = std::strtoll(argv[1], nullptr, 10);
    const bool single = argc > 2 && std::strcmp(argv[2], "single") == 0;
    if (bytes <= 0 || argc > 3 || (argc > 2 && !single)) {
        std::fputs("usage: lectoria-corpus [BYTES [single]]\n", stderr);
        return 2;
    }
    QByteArray text = ScriptureCorpus::generate(bytes);
    if (single)
        text = ScriptureCorpus::asSingleLine(text);
    return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) ? 0
                                                                                                : 1;
}
