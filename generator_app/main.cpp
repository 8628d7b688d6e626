// usergen: the virtual user model generator. Without options it opens the
// generator window; --batch runs the same road without one.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>

#include "BatchRunner.h"
#include "Orvane_VirtualUserGenerator_MainWindow.h"
#include "UsermodelkitVersion.h"
#include "platform/FileAccess.h"

int main(int argc, char** argv)
{
    // Options are read before any application object exists, so --help,
    // --version, --list and --batch work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const BatchRunner::Options options = BatchRunner::parse(arguments);
    if (!options.error.isEmpty()) {
        std::cerr << "usergen: " << options.error.toLocal8Bit().constData() << "\n";
        return options.populationRoad ? 2 : 1;
    }
    if (options.help) {
        BatchRunner::printHelp(std::cout);
        return 0;
    }
    if (options.version) {
        std::cout << "usergen " << usermodelkitVersion() << "\n";
        return 0;
    }
    if (options.list) return BatchRunner::printList(std::cout, std::cerr);
    if (options.batch) {
        QCoreApplication app(argc, argv);
        platform::useCNumericLocale();
        if (options.populationRoad) return BatchRunner::runPopulation(options, std::cout, std::cerr);
        return BatchRunner::run(options, std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    platform::useCNumericLocale();
    if (!QFileInfo(QStringLiteral("./Config")).isDir())
        std::fprintf(stderr, "usergen: no ./Config folder in the working directory; run it from the "
                             "folder that holds Config/ and Data/\n");
    Orvane_VirtualUserGenerator_MainWindow window;
    window.show();
    return app.exec();
}
