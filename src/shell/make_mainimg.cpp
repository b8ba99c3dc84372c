// Build step: turns the splash picture and its shape mask (any format Qt
// reads; see assets/splash) into MainImg.dat, the file the client maps at
// start-up.
//
//   make-mainimg SPLASH_PICTURE SHAPE_MASK OUTPUT

#include "shell/SplashPictures.h"

#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "Usage: make-mainimg SPLASH_PICTURE SHAPE_MASK OUTPUT\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    const QImage mask(QString::fromLocal8Bit(argv[2]));
    if (picture.isNull() || mask.isNull()) {
        std::fprintf(stderr, "make-mainimg: cannot read %s\n", picture.isNull() ? argv[1] : argv[2]);
        return 1;
    }
    QString error;
    if (!WriteSplashPictures(QString::fromLocal8Bit(argv[3]), picture, mask, &error)) {
        std::fprintf(stderr, "make-mainimg: %s: %s\n", argv[3], qPrintable(error));
        return 1;
    }
    return 0;
}
