/*
 * Turns the argument list into one RenderOptions value and supplies the usage text that main
 * prints. The parser walks the list once, collecting switches, their values and the bare file
 * names, and checks rules that involve several options only after the walk. Problems are not
 * printed here: the first bad argument ends the walk with a message in the error field, so main
 * must look at help and then error before it uses any other field.
 */
#include "options.h"

#include "grader.h"
#include "picturefile.h"

namespace {

// Leaves out untouched when text is not a whole decimal number, so "4x" fails and the default
// stays. Range checks are left to the caller, which runs them after out has been overwritten.
bool Number(const QString& text, int& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        out = value;
    return ok;
}

}  // namespace

QString RenderUsage()
{
    // The limits and defaults are typed out by hand here, so a change to kMinScale, kMaxScale, the
    // page sizes or a default in RenderOptions needs the same change in this text.
    return QStringLiteral(
        "usage: raybench2-render [--level N|--all] [--solution] [--beams] [--scale K] [--per-page N]\n"
        "                        [--sectors RULE] [--title TEXT] [--english] FILE.RBM OUT\n"
        "Draws levels of a map file. OUT ending in .png or .svg: one picture (the last level unless\n"
        "--level N is given). With --all, OUT is a folder (made when missing) that gets one numbered\n"
        "picture a level, level-1.png and on (SVG when the folder's name ends in .svg).\n"
        "OUT ending in .pdf: a booklet to print (every level unless --level N is given): a title page\n"
        "with the rules of play, N levels a page (1, 2, 4 or 6; 4 unless --per-page says) and, with\n"
        "--solution, the solutions on the last pages.\n"
        "  --solution   pictures show a solution's mirrors (levels with none or several are marked)\n"
        "  --beams      pictures show the lasers' beams\n"
        "  --scale K    PNG and SVG: K times 40 pixels a field (1 unless given; 0.25 to 16)\n"
        "  --sectors RULE  none (default), at-most-one or exactly-one mirror per sector: the rule\n"
        "               the levels are played and solved by\n"
        "  --english    the booklet's texts in English rather than Polish (messages are in English)\n"
        "Exit status: 0 when every picture was written, 2 when the command line is wrong or a file\n"
        "cannot be read or written (nothing is written then).\n");
}

RenderOptions ParseRenderOptions(const QStringList& arguments)
{
    RenderOptions options;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--title --all"
        // gives the title "--all" and does not switch on all.
        auto value = [&](QString& out) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            out = arguments[++i];
            return true;
        };
        QString text;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // The walk goes on after this, but main tests help before error, so "--help --bogus"
            // still prints the usage with success, while "--bogus --help" stops at the unknown
            // option.
            options.help = true;
        } else if (a == QLatin1String("--all")) {
            options.all = true;
        } else if (a == QLatin1String("--solution")) {
            options.solution = true;
        } else if (a == QLatin1String("--beams")) {
            options.beams = true;
        } else if (a == QLatin1String("--english")) {
            options.english = true;
        } else if (a == QLatin1String("--level")) {
            if (!value(text))
                return options;
            // Zero must be refused because level 0 means that no level was asked for.
            if (!Number(text, options.level) || options.level < 1) {
                options.error = QStringLiteral("--level wants a level number from 1, not '%1'").arg(text);
                return options;
            }
        } else if (a == QLatin1String("--scale")) {
            if (!value(text))
                return options;
            bool ok = false;
            options.scale = text.toDouble(&ok);
            if (!ok || !(options.scale >= kMinScale && options.scale <= kMaxScale)) {
                options.error = QStringLiteral("--scale wants a number from %1 to %2, not '%3'").arg(kMinScale).arg(kMaxScale).arg(text);
                return options;
            }
        } else if (a == QLatin1String("--per-page")) {
            if (!value(text))
                return options;
            if (!Number(text, options.perPage) ||
                (options.perPage != 1 && options.perPage != 2 && options.perPage != 4 && options.perPage != 6)) {
                options.error = QStringLiteral("--per-page wants 1, 2, 4 or 6, not '%1'").arg(text);
                return options;
            }
        } else if (a == QLatin1String("--sectors")) {
            if (!value(text))
                return options;
            if (!rb::ParseSectorRule(text.toUtf8().constData(), options.sectors)) {
                options.error = QStringLiteral("--sectors wants none, at-most-one or exactly-one, not '%1'").arg(text);
                return options;
            }
            // Lets an explicit "none" be told from the default, so that it overrides the rules
            // kept beside the map file.
            options.sectorsGiven = true;
        } else if (a == QLatin1String("--title")) {
            if (!value(options.title))
                return options;
        } else if (a.startsWith(QLatin1String("--"))) {
            options.error = QStringLiteral("unknown option %1").arg(a);
            return options;
        } else {
            // Only names starting with two dashes count as unknown options, so "-x" lands here as
            // a file name.
            files << a;
        }
    }
    if (options.help)
        return options;
    // Checked after the walk so that the order of the two options does not matter.
    if (options.all && options.level > 0) {
        options.error = QStringLiteral("--level and --all do not go together");
    } else if (files.size() != 2) {
        options.error = QStringLiteral("give one map file and one output");
    } else {
        options.input = files[0];
        options.output = files[1];
        // With --all the output may be a folder, whose name needs no known ending.
        if (render::FormatOfPath(options.output) == render::PictureFormat::Unknown && !options.all)
            options.error = QStringLiteral("the output's name must end in .png, .svg or .pdf: %1").arg(options.output);
    }
    return options;
}
