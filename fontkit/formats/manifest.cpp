/*
 * Stateless helpers for a build's manifest: its path keeps the output's extension (font.bin gives
 * font.bin.json), and digests are 64 lowercase hex digits.
 */
#include "formats/manifest.h"

#include <QCryptographicHash>
#include <QJsonDocument>

QString manifestPath(const QString &outputPath)
{
    return outputPath + QStringLiteral(".json");
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray manifestText(const QJsonObject &manifest)
{
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}
