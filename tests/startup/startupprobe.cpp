// The real start-up routine with another main scene, given as the first argument.
#include "kalvorstartup.h"

int main(int argc, char *argv[])
{
    const QUrl scene = QUrl::fromUserInput(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    return kalvorMain(argc, argv, scene);
}
