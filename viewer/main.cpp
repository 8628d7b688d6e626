#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstring>

#include <opencv2/highgui.hpp>
#include <osg/Version>
#include <ode/ode.h>
#include <qwt_global.h>

#include "ModalityKitVersion.h"
#include "SimKernelVersion.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("OrvSim-3D (simkernel %s, modalitykit %s, OpenSceneGraph %s, Qwt %s)\n",
                        simKernelVersion(), modalityKitVersion(), osgGetVersion(), QWT_VERSION_STR);
            return 0;
        }
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    dInitODE();
    std::printf("OrvSim-3D: the viewer is not built yet.\n");
    dCloseODE();
    return 0;
}
