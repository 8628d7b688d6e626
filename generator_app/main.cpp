#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

#include "UsermodelkitVersion.h"
#include "platform/FileAccess.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("usergen %s\n", usermodelkitVersion());
            return 0;
        }
    }
    QApplication app(argc, argv);
    platform::useCNumericLocale();
    if (!platform::pathExists("./Config")) {
        std::fprintf(stderr, "usergen: no ./Config folder in the working directory; run it from the repository root\n");
    }
    QMessageBox::information(nullptr, "usergen", "The generator window is not built yet.");
    return 0;
}
