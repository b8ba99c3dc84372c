#pragma once

#include <QImage>
#include <QString>

// The splash window's two pictures in one file, MainImg.dat beside the
// executable: the picture SPLASH (32-bit RGB) and the 1-bit shape mask
// SMASK (a set bit is black). The pixels are stored as the client draws
// them, so that reading the file is mapping it: nothing is decoded or
// copied before the first paint.
//
// Layout (native byte order; every number a 32-bit unsigned):
//   0   "MAINIMG" and a zero byte
//   8   version (1)
//   12  SPLASH: width, height, bytes per line, offset of the first line
//   28  SMASK:  width, height, bytes per line, offset of the first line
//   44  zeros up to 64; each picture starts on a 16-byte boundary
struct SplashPictures {
    QImage picture; // Format_RGB32
    QImage mask;    // Format_Mono, colour 0 white, colour 1 black
};

// The pictures of `path`, mapped read-only (they keep the file mapped while
// any copy of them lives). Both null when the file is missing, cut short or
// not such a file.
SplashPictures ReadSplashPictures(const QString& path);

// Writes `picture` and `mask` (any formats; the mask is reduced to black
// and white at mid grey) as such a file. False with `error` set on failure.
bool WriteSplashPictures(const QString& path, const QImage& picture, const QImage& mask, QString* error = nullptr);
