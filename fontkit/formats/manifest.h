#ifndef QUORVANE_MANIFEST_H
#define QUORVANE_MANIFEST_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The record of a build written beside its output (<output>.json), so that
// the build can be repeated and its result checked: what went in (the
// source font's name and SHA-256, FreeType's version, the options) and
// what came out (the output's size and SHA-256). No date: the same build
// gives the same manifest.

QString manifestPath(const QString &outputPath);

QByteArray sha256Hex(const QByteArray &bytes);

QByteArray manifestText(const QJsonObject &manifest);

#endif
