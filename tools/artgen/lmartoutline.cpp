/*
 * Turns the part-N paths of an SVG drawing into a scope outline and stores it in the rendered
 * picture's metadata. readParts scans the XML for part paths and their anchors, and parsePath
 * lexes each d attribute into closed figures of plain and control points. collect maps those
 * figures from view box to picture pixels and checks them against the point limits. It also
 * rasterizes each figure with coverage so overlaps within one part and between parts can be
 * counted in pixels. write stores the result in the maker note and reads it back to confirm it.
 */
#include "tools/artgen/lmartoutline.h"

#include "metadata/lmexiffile.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutlinereader.h"
#include "tools/artgen/lmartentry.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// Bounds on a part's total point count, break points between figures included; collect rejects a
// part whose total falls outside them.
constexpr int kMinPoints = 7;
constexpr int kMaxPoints = 55;
// Highest id readParts accepts; ids need not be contiguous, so a drawing may leave some parts out.
constexpr int kLastPart = eScopePartCount - 1;
// Used for both x and y of the point inserted between two figures of one part when the manifest
// gives no break option.
constexpr float kDefaultBreak = -1.0f;

const QString kOutline = QStringLiteral("outline");
const QString kBreak = QStringLiteral("break");
const QString kViewBox = QStringLiteral("viewbox");

// Splits on any run of blanks and commas and requires exactly count finite fields. For example,
// "10, 20" with count 2 gives {10, 20}, while "10 20 30" or an empty text fails. out is cleared
// only after the field count matches, so a bad later field leaves it partly filled.
bool parseNumbers(const QString& text, int count, QVector<double>* out)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList fields = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (fields.size() != count)
        return false;
    out->clear();
    for (const QString& f : fields) {
        bool ok = false;
        const double v = f.toDouble(&ok);
        if (!ok || !qIsFinite(v))
            return false;
        out->append(v);
    }
    return true;
}

// One figure of a part, in drawing units.
struct Figure
{
    // control is 0 for a point the outline passes through and 1 for a Bezier control point; curves
    // are stored as control, control, plain triples.
    QList<tagSPOINT> points;
};

// The numbers and commands of an SVG path's d attribute.
class PathLexer
{
public:
    // pos walks forward through text and never backs up; blanks and commas both separate tokens.
    explicit PathLexer(const QString& d) : text(d) {}

    void skipBlanks()
    {
        while (pos < text.size() && (text.at(pos).isSpace() || text.at(pos) == QLatin1Char(',')))
            ++pos;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos >= text.size();
    }
    bool atCommand()
    {
        skipBlanks();
        return pos < text.size() && text.at(pos).isLetter();
    }
    // Call only after atCommand returned true; it consumes exactly one character.
    QChar command() { return text.at(pos++); }
    bool number(double* v)
    {
        skipBlanks();
        // Anchored at pos, so it matches only where the lexer stands. It accepts "1.", ".5" and
        // "-3e2" but not a lone "-" or ".". Numbers may abut: "1.5.5" reads as 1.5 then .5.
        static const QRegularExpression re(
            QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        const auto m = re.match(text.midRef(pos));
        if (!m.hasMatch())
            return false;
        *v = m.captured(0).toDouble();
        pos += m.capturedLength(0);
        return true;
    }

private:
    QString text;
    int pos = 0;
};

// Turns d into closed figures of plain and control points (drawing units).
bool parsePath(const QString& d, QList<Figure>* figures, QString* error)
{
    // cur is the pen position, start is the first point of the open figure, and lastControl is the
    // second control point of the last cubic, which S reflects. lastCmd holds the previous command
    // in upper case.
    PathLexer lex(d);
    QPointF cur;
    QPointF start;
    QPointF lastControl;
    QChar lastCmd;
    Figure fig;
    bool open = false;
    auto plain = [&](const QPointF& p) { fig.points.append({float(p.x()), float(p.y()), 0}); };
    auto control = [&](const QPointF& p) { fig.points.append({float(p.x()), float(p.y()), 1}); };
    auto cubic = [&](const QPointF& c1, const QPointF& c2, const QPointF& to) {
        control(c1);
        control(c2);
        plain(to);
        lastControl = c2;
        cur = to;
    };

    // cmd survives loop turns, so bare numbers repeat the last command: "L 1 2 3 4" draws two
    // lines.
    QChar cmd;
    while (!lex.atEnd()) {
        // Numbers with no command before them are an error. This also applies right after Z,
        // because Z clears cmd.
        if (lex.atCommand())
            cmd = lex.command();
        else if (cmd.isNull()) {
            *error = QStringLiteral("path data must start with a command");
            return false;
        }
        // H and V read rel directly; base serves the pair-taking commands, making relative
        // coordinates offsets from the current point.
        const bool rel = cmd.isLower();
        const QChar c = cmd.toUpper();
        const QPointF base = rel ? cur : QPointF();
        QVector<double> v;
        // A failed read breaks out of the loop; text left unread is then reported as malformed
        // below.
        auto take = [&](int n) {
            v.resize(n);
            for (int i = 0; i < n; ++i) {
                if (!lex.number(&v[i]))
                    return false;
            }
            return true;
        };
        if (c == QLatin1Char('Z')) {
            if (!open) {
                *error = QStringLiteral("Z without a figure");
                return false;
            }
            // A closed figure ends on its first point.
            if (cur != start)
                plain(start);
            // Each figure goes out as soon as Z closes it, so figures keep their drawing order.
            figures->append(fig);
            fig = Figure();
            open = false;
            // A following relative m is measured from the closed figure's start. Recording Z as
            // lastCmd keeps a later S from reflecting.
            cur = start;
            lastCmd = c;
            cmd = QChar();
            continue;
        }
        if (c != QLatin1Char('M') && !open) {
            *error = QStringLiteral("figures must start with M");
            return false;
        }
        if (c == QLatin1Char('M')) {
            // Every figure needs its own Z; a second M while a figure is open is refused rather
            // than closing it implicitly.
            if (open) {
                *error = QStringLiteral("every figure must be closed with Z");
                return false;
            }
            if (!take(2))
                break;
            cur = base + QPointF(v[0], v[1]);
            start = cur;
            open = true;
            plain(cur);
            // Further pairs after M are lines.
            cmd = rel ? QLatin1Char('l') : QLatin1Char('L');
        } else if (c == QLatin1Char('L')) {
            if (!take(2))
                break;
            cur = base + QPointF(v[0], v[1]);
            plain(cur);
        } else if (c == QLatin1Char('H')) {
            if (!take(1))
                break;
            // Absolute H sets x to v[0] and relative H adds it; y is untouched. V below mirrors
            // this.
            cur.setX((rel ? cur.x() : 0) + v[0]);
            plain(cur);
        } else if (c == QLatin1Char('V')) {
            if (!take(1))
                break;
            cur.setY((rel ? cur.y() : 0) + v[0]);
            plain(cur);
        } else if (c == QLatin1Char('C')) {
            if (!take(6))
                break;
            cubic(base + QPointF(v[0], v[1]), base + QPointF(v[2], v[3]), base + QPointF(v[4], v[5]));
        } else if (c == QLatin1Char('S')) {
            if (!take(4))
                break;
            // Reflection only follows C or S. With cur (10,10) and lastControl (8,6), c1 is
            // (12,14); otherwise c1 is cur.
            const bool smooth = lastCmd == QLatin1Char('C') || lastCmd == QLatin1Char('S');
            const QPointF c1 = smooth ? 2 * cur - lastControl : cur;
            cubic(c1, base + QPointF(v[0], v[1]), base + QPointF(v[2], v[3]));
        } else if (c == QLatin1Char('Q')) {
            if (!take(4))
                break;
            const QPointF q = base + QPointF(v[0], v[1]);
            const QPointF to = base + QPointF(v[2], v[3]);
            // Raises the quadratic to a cubic. With cur (0,0), q (3,3) and to (6,0), the controls
            // are (2,2) and (4,2). lastCmd becomes Q, so a following S does not reflect.
            cubic(cur + 2.0 / 3.0 * (q - cur), to + 2.0 / 3.0 * (q - to), to);
        } else {
            *error = QStringLiteral("path command \"%1\" is not supported in a part").arg(cmd);
            return false;
        }
        lastCmd = c;
    }
    if (!lex.atEnd()) {
        *error = QStringLiteral("malformed path data");
        return false;
    }
    if (open) {
        *error = QStringLiteral("every figure must be closed with Z");
        return false;
    }
    if (figures->isEmpty()) {
        *error = QStringLiteral("the path has no figure");
        return false;
    }
    return true;
}

// Rebuilds a painter path from flagged points. The first point moves, a control point followed by
// at least two more points starts a cubic that consumes all three, and anything else draws a line.
QPainterPath pathOf(const QList<tagSPOINT>& points)
{
    QPainterPath path;
    for (int i = 0; i < points.size(); ++i) {
        const tagSPOINT& p = points.at(i);
        if (i == 0) {
            path.moveTo(p.x, p.y);
        } else if (p.control != 0 && i + 2 < points.size()) {
            path.cubicTo(p.x, p.y, points.at(i + 1).x, points.at(i + 1).y, points.at(i + 2).x,
                         points.at(i + 2).y);
            i += 2;
        } else {
            path.lineTo(p.x, p.y);
        }
    }
    return path;
}

// The pixels of the picture that a path covers, as the program tests them.
QImage coverage(const QPainterPath& path, const QSize& size)
{
    // With antialiasing off, every pixel is either 0 or 255, so count and overlap tally whole
    // pixels.
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, Qt::white);
    return mask;
}

// Inside the outline or on its edge, within half a pixel.
bool onOutline(const QPainterPath& outline, const QPointF& p)
{
    if (outline.contains(p))
        return true;
    QPainterPathStroker edge;
    // A 1-pixel stroke reaches half a pixel each side of the edge, so an anchor just outside the
    // fill still passes.
    edge.setWidth(1.0);
    return edge.createStroke(outline).contains(p);
}

int count(const QImage& mask)
{
    int n = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            n += line[x] ? 1 : 0;
    }
    return n;
}

// Expects two masks of the same size; every mask here comes from coverage with the picture size.
int overlap(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* la = a.constScanLine(y);
        const uchar* lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            n += la[x] && lb[x] ? 1 : 0;
    }
    return n;
}

struct RawPart
{
    // Parsed from part-N; anchor stays in drawing units until collect maps it, and line is used
    // only in messages.
    int id = -1;
    QPointF anchor;
    QString d;
    int line = 0;
};

bool readParts(const QString& sourcePath, QList<RawPart>* parts, QString* error)
{
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read").arg(sourcePath);
        return false;
    }
    // Leading zeros are allowed, so "part-7" and "part-007" both give id 7 and are caught below as
    // drawn twice.
    static const QRegularExpression partId(QStringLiteral("^part-(\\d+)$"));
    QXmlStreamReader xml(&file);
    // Whether some open ancestor element carries a transform.
    QVector<bool> transformed{false};
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            transformed.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = xml.attributes();
        // True when this element or any open ancestor has a transform attribute.
        const bool here = transformed.last() || attrs.hasAttribute(QStringLiteral("transform"));
        transformed.append(here);
        const auto m = partId.match(attrs.value(QStringLiteral("id")).toString());
        if (!m.hasMatch())
            continue;
        const QString where = QStringLiteral("%1: line %2: part \"%3\"")
                                  .arg(sourcePath)
                                  .arg(xml.lineNumber())
                                  .arg(m.captured(0));
        // name() is the local name, so a namespaced path element also passes.
        if (xml.name() != QLatin1String("path")) {
            *error = where + QStringLiteral(" must be a <path>");
            return false;
        }
        if (here) {
            *error = where + QStringLiteral(" must not be transformed");
            return false;
        }
        RawPart part;
        part.id = m.captured(1).toInt();
        part.line = int(xml.lineNumber());
        part.d = attrs.value(QStringLiteral("d")).toString();
        QVector<double> a;
        if (!parseNumbers(attrs.value(QStringLiteral("data-anchor")).toString(), 2, &a)) {
            *error = where + QStringLiteral(" needs data-anchor=\"x,y\"");
            return false;
        }
        part.anchor = QPointF(a[0], a[1]);
        // Only digits match, so ids are never negative; only the upper bound needs a check.
        if (part.id > kLastPart) {
            *error = where + QStringLiteral(": part ids run from 0 to %1").arg(kLastPart);
            return false;
        }
        for (const RawPart& other : qAsConst(*parts)) {
            if (other.id == part.id) {
                *error = where + QStringLiteral(" is drawn twice");
                return false;
            }
        }
        parts->append(part);
    }
    // A malformed document ends the loop early; its error is reported here even if parts were
    // read.
    if (xml.hasError()) {
        *error = QStringLiteral("%1: %2").arg(sourcePath, xml.errorString());
        return false;
    }
    return true;
}

} // namespace

bool LmArtOutline::isOption(const QString& key)
{
    // Lets the manifest accept these three keys as options.
    return key == kOutline || key == kBreak || key == kViewBox;
}

// Keys other than the three pass unchecked. outline must read as 0 or 1, break as one number below
// 0 ("0" fails), and viewbox as four numbers with positive width and height.
bool LmArtOutline::checkOption(const QString& key, const QString& value, QString* message)
{
    QVector<double> v;
    if (key == kOutline) {
        bool ok = false;
        const int kind = value.toInt(&ok, 10);
        if (!ok || kind < 0 || kind > 1) {
            *message = QStringLiteral("outline \"%1\" must be a scope kind, 0 or 1").arg(value);
            return false;
        }
    } else if (key == kBreak) {
        if (!parseNumbers(value, 1, &v) || !(v[0] < 0)) {
            *message = QStringLiteral("break \"%1\" must be a number below 0").arg(value);
            return false;
        }
    } else if (key == kViewBox) {
        if (!parseNumbers(value, 4, &v) || !(v[2] > 0) || !(v[3] > 0)) {
            *message = QStringLiteral("viewbox \"%1\" must be x,y,width,height").arg(value);
            return false;
        }
    }
    return true;
}

bool LmArtOutline::wantsOutline(const LmArtEntry& entry)
{
    // Only the key's presence counts; its value is read in collect.
    return entry.options.contains(kOutline);
}

bool LmArtOutline::viewBox(const LmArtEntry& entry, QRectF* box)
{
    QVector<double> v;
    // Also false when the option is absent, since an empty value splits into zero fields.
    if (!parseNumbers(entry.options.value(kViewBox), 4, &v))
        return false;
    *box = QRectF(v[0], v[1], v[2], v[3]);
    return true;
}

bool LmArtOutline::collect(const LmArtEntry& entry, const QString& sourcePath, LmScopeOutline* outline,
                           QString* error)
{
    // Uses the same viewbox option the renderer applies, so outline pixels line up with the
    // rendered picture.
    QRectF box;
    if (!viewBox(entry, &box)) {
        QSvgRenderer svg(sourcePath);
        box = svg.viewBoxF();
    }
    // The negated form also rejects a NaN size.
    if (!(box.width() > 0 && box.height() > 0)) {
        *error = QStringLiteral("%1: the picture has no view box").arg(sourcePath);
        return false;
    }
    QList<RawPart> raw;
    if (!readParts(sourcePath, &raw, error))
        return false;
    if (raw.isEmpty()) {
        *error = QStringLiteral("%1: no part-N paths to outline").arg(sourcePath);
        return false;
    }
    // Sorted by id, masks holds only lower ids when a part is checked against it, which the
    // overlap rule below relies on.
    std::sort(raw.begin(), raw.end(), [](const RawPart& a, const RawPart& b) { return a.id < b.id; });

    const QSize size = entry.size;
    const double sx = size.width() / box.width();
    const double sy = size.height() / box.height();
    // With box (0,0,200,100) and size 400x200, sx = sy = 2 and (50,25) maps to (100,50); the box
    // origin is subtracted first.
    auto map = [&](double x, double y) {
        return QPointF((x - box.x()) * sx, (y - box.y()) * sy);
    };
    const float breakValue = entry.options.contains(kBreak)
                                 ? entry.options.value(kBreak).toFloat()
                                 : kDefaultBreak;
    const QRectF picture(QPointF(0, 0), QSizeF(size));

    LmScopeOutline out;
    // An absent outline option reads as 0.
    out.setScopeKind(entry.options.value(kOutline).toInt());
    QMap<int, QImage> masks;
    for (const RawPart& r : qAsConst(raw)) {
        const QString where = QStringLiteral("%1: line %2: part-%3").arg(sourcePath).arg(r.line).arg(r.id);
        QList<Figure> figures;
        QString why;
        if (!parsePath(r.d, &figures, &why)) {
            *error = where + QStringLiteral(": ") + why;
            return false;
        }
        tagScopeOutlinePart part;
        part.part = eScopePart(r.id);
        part.anchor = map(r.anchor.x(), r.anchor.y());
        // QRectF::contains counts the edge as inside.
        if (!picture.contains(part.anchor)) {
            *error = where + QStringLiteral(": the anchor lies outside the picture");
            return false;
        }
        QImage partMask;
        QPainterPath partOutline;
        for (int f = 0; f < figures.size(); ++f) {
            QList<tagSPOINT> points;
            for (const tagSPOINT& p : figures.at(f).points) {
                const QPointF q = map(p.x, p.y);
                tagSPOINT s{float(q.x()), float(q.y()), p.control};
                // Points may lie on the picture's border, from 0 to its width or height inclusive.
                if (s.x < 0 || s.y < 0 || s.x > size.width() || s.y > size.height()) {
                    *error = where + QStringLiteral(": a point lies outside the picture");
                    return false;
                }
                // The reader takes (0, 0) for "no control point".
                if (s.control != 0 && s.x == 0 && s.y == 0) {
                    *error = where + QStringLiteral(": a control point lies at (0, 0)");
                    return false;
                }
                points.append(s);
            }
            const QPainterPath figure = pathOf(points);
            partOutline.addPath(figure);
            const QImage mask = coverage(figure, size);
            if (partMask.isNull()) {
                partMask = mask;
            } else {
                // Figures of one part may not share a single pixel.
                if (overlap(partMask, mask) > 0) {
                    *error = where + QStringLiteral(": its figures overlap");
                    return false;
                }
                QPainter painter(&partMask);
                // Lighten keeps the larger value per pixel, which for 0/255 masks is their union.
                painter.setCompositionMode(QPainter::CompositionMode_Lighten);
                painter.drawImage(0, 0, mask);
            }
            // The break point counts toward the total: figures of 4 and 7 points give 12.
            if (f > 0)
                part.points.append({breakValue, breakValue, 0});
            part.points.append(points);
        }
        // The label's leader ends at the anchor: off the part it points at nothing.
        if (!onOutline(partOutline, part.anchor)) {
            *error = where + QStringLiteral(": the anchor lies off the part's outline");
            return false;
        }
        if (part.points.size() < kMinPoints || part.points.size() > kMaxPoints) {
            *error = where + QStringLiteral(": %1 points, a part has %2 to %3")
                                 .arg(part.points.size())
                                 .arg(kMinPoints)
                                 .arg(kMaxPoints);
            return false;
        }
        // If part-2 covers 500 pixels and overlaps part-5 with 300, part-5 is refused because the
        // larger part would win under the mouse.
        for (auto it = masks.constBegin(); it != masks.constEnd(); ++it) {
            if (overlap(it.value(), partMask) == 0)
                continue;
            // it.key() is the lower id: under the mouse it wins, so it must be the smaller.
            if (count(it.value()) >= count(partMask)) {
                *error = where + QStringLiteral(": overlaps the larger part-%1, which has the lower id "
                                                "and would hide it")
                                     .arg(it.key());
                return false;
            }
        }
        masks.insert(r.id, partMask);
        out.addPart(part);
    }
    *outline = out;
    return true;
}

bool LmArtOutline::write(const LmScopeOutline& outline, const QString& picturePath, QString* error)
{
    if (!LmExifFile::writeValue(picturePath, LmMakerNote::kExifKey, outline.toMakerNote())) {
        *error = QStringLiteral("%1: cannot store the part outlines").arg(picturePath);
        return false;
    }
    const LmScopeOutline back = LmScopeOutlineReader::read(picturePath);
    // Comparing the serialized data catches a value the maker note stored but the reader decodes
    // differently.
    if (!back.isValid() || back.toData() != outline.toData()) {
        *error = QStringLiteral("%1: the stored part outlines do not read back").arg(picturePath);
        return false;
    }
    return true;
}
