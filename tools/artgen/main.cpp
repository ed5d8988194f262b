// artgen: renders the program's raster artwork from its SVG sources.
//
//   artgen --manifest <file> --output <dir> [alias ...]
//   artgen --border <pattern> --output <dir>
//   artgen --pack <picture> --output <file>
//
// Sources are read relative to the manifest's folder; each picture is written to
// <dir>/<alias>. Without aliases every entry is rendered. Any fault is printed as
// "file:line: message" and ends the run with exit code 1. The second form draws the
// border chooser's preview of one frame pattern into <dir>/images/main/measure/border;
// the third writes a rendered picture's decoded pixels, packed, into <file>.

#include "tools/artgen/lmartborder.h"
#include "tools/artgen/lmartmanifest.h"
#include "tools/artgen/lmartoutline.h"
#include "tools/artgen/lmartpacker.h"
#include "tools/artgen/lmartrenderer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

int report(const QString& message)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the artwork listed in a manifest."));
    parser.addHelpOption();
    const QCommandLineOption manifestOption(QStringLiteral("manifest"), QStringLiteral("Manifest file."),
                                            QStringLiteral("file"));
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("Output folder."),
                                          QStringLiteral("dir"));
    parser.addOption(manifestOption);
    parser.addOption(outputOption);
    const QCommandLineOption borderOption(QStringLiteral("border"),
                                          QStringLiteral("Draws the preview of one frame pattern."),
                                          QStringLiteral("pattern"));
    parser.addOption(borderOption);
    const QCommandLineOption packOption(QStringLiteral("pack"),
                                        QStringLiteral("Packs the decoded pixels of a picture."),
                                        QStringLiteral("picture"));
    parser.addOption(packOption);
    parser.addPositionalArgument(QStringLiteral("alias"), QStringLiteral("Pictures to render (default: all)."),
                                 QStringLiteral("[alias...]"));
    parser.process(app);
    if (parser.isSet(borderOption)) {
        if (!parser.isSet(outputOption))
            return report(QStringLiteral("--output is required"));
        bool ok = false;
        const int pattern = parser.value(borderOption).toInt(&ok);
        QString error = QStringLiteral("\"%1\" is not a frame pattern").arg(parser.value(borderOption));
        if (!ok || !LmArtBorder::write(pattern, parser.value(outputOption), &error))
            return report(error);
        return 0;
    }
    if (parser.isSet(packOption)) {
        if (!parser.isSet(outputOption))
            return report(QStringLiteral("--output is required"));
        QString error;
        if (!LmArtPacker::write(parser.value(packOption), parser.value(outputOption), &error))
            return report(error);
        return 0;
    }
    if (!parser.isSet(manifestOption) || !parser.isSet(outputOption))
        return report(QStringLiteral("--manifest and --output are required"));

    const QString manifestPath = parser.value(manifestOption);
    LmArtManifest manifest;
    if (!manifest.load(manifestPath))
        return report(manifest.errorString());

    QVector<const LmArtEntry*> chosen;
    const QStringList aliases = parser.positionalArguments();
    if (aliases.isEmpty()) {
        for (const LmArtEntry& entry : manifest.entries())
            chosen.append(&entry);
    }
    for (const QString& alias : aliases) {
        const LmArtEntry* entry = manifest.find(alias);
        if (!entry)
            return report(QStringLiteral("%1: no entry for \"%2\"").arg(manifestPath, alias));
        chosen.append(entry);
    }

    const QDir sourceDir = QFileInfo(manifestPath).absoluteDir();
    const QDir outputDir(parser.value(outputOption));
    for (const LmArtEntry* entry : chosen) {
        QString error;
        const QImage image = LmArtRenderer::render(*entry, sourceDir.filePath(entry->source), &error);
        if (image.isNull() || !LmArtRenderer::write(*entry, image, outputDir.filePath(entry->alias), &error))
            return report(QStringLiteral("%1:%2: %3").arg(manifestPath).arg(entry->line).arg(error));
        // Outlines come from the same paths the picture was drawn from.
        if (LmArtOutline::wantsOutline(*entry)) {
            LmScopeOutline outline;
            if (!LmArtOutline::collect(*entry, sourceDir.filePath(entry->source), &outline, &error)
                || !LmArtOutline::write(outline, outputDir.filePath(entry->alias), &error)) {
                QFile::remove(outputDir.filePath(entry->alias));
                return report(QStringLiteral("%1:%2: %3").arg(manifestPath).arg(entry->line).arg(error));
            }
        }
    }
    return 0;
}
