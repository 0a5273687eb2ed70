// A stand-in for the office-export library: writes the three strings it receives, each
// followed by a zero byte, to the file named by KALVOR_FAKE_TOCALC_LOG and returns the number
// in KALVOR_FAKE_TOCALC_RESULT (0 when unset).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#ifdef FAKE_WITHOUT_ENTRY_POINT
extern "C" __attribute__((visibility("default"))) int toWriter(char *, char *, char *)
{
    return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int toCalc(char *path, char *name, char *data)
{
    if (const char *log = std::getenv("KALVOR_FAKE_TOCALC_LOG")) {
        if (FILE *f = std::fopen(log, "wb")) {
            for (const char *s : {path, name, data})
                std::fwrite(s, 1, std::strlen(s) + 1, f);
            std::fclose(f);
        }
    }
    const char *result = std::getenv("KALVOR_FAKE_TOCALC_RESULT");
    return result ? std::atoi(result) : 0;
}
#endif
