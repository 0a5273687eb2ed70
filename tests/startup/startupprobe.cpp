// The real start-up routine with another main scene, given as the first argument.
#include "kalvorstartup.h"

#include <vector>

// The scene is the probe's own argument; what follows it is the program's command line.
int main(int argc, char *argv[])
{
    const QUrl scene = QUrl::fromUserInput(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    std::vector<char *> program{argv[0]};
    for (int i = 2; i < argc; ++i)
        program.push_back(argv[i]);
    int count = int(program.size());
    program.push_back(nullptr);
    return kalvorMain(count, program.data(), scene);
}
