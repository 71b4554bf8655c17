// Looks for scanners as the Select Scanner command does, then ends as the program ends: the application
// object goes, then main() returns.
//   pictures_test_scanner_lookup
// Prints "devices N ticks T": the devices found, and how often a 10 ms timer fired during the lookup.
#include "pictures/SaneScanner.h"

#include <iostream>
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    qsizetype found = 0;
    int ticks = 0;
    {
        QCoreApplication application(argc, argv);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        found = pictures::SaneScanner::shared().devices().size();
    }
    std::cout << "devices " << found << " ticks " << ticks << std::endl;
    return 0;
}
