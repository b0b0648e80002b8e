/*
 * Translates an owner object and its child objects by writing a translation table's rows into
 * their Qt meta-properties. Each row is a delimited string: field 0 is the key, and the field at a
 * language's number is that language's text. TqzLang::changeLanguage builds a short-lived
 * TqzLangApplier, which sets the owner's own caption and hint first and then runs applySection
 * over each section in a fixed order, ending with applyCollections. Each pass first calls cleanUp,
 * which drops rows that cannot apply. Passes that only read share one list of the owner's children
 * through ReadOnlyPass; passes that write look children up afresh on each lookup.
 */
#include "i18n/qz_lang_apply.h"

#include "i18n/property_access.h"

#include <QDir>
#include <QFont>

#include <algorithm>

using qz::TranslationTable;

namespace {

// Keeps what follows the last "::", so "qz::MainWindow" becomes "MainWindow"; a name without "::"
// is returned whole.
QString shortClassName(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

// Gives the one property that the rows of a section set. Sections whose keys carry their own
// property path get an empty name.
const char* sectionProperty(TranslationTable::TStringsType type) {
    switch (type) {
    case TranslationTable::stCaptions:
        return "Caption";
    case TranslationTable::stHints:
        return "Hint";
    case TranslationTable::stDisplayLabels:
        return "DisplayLabel";
    case TranslationTable::stFonts:
        return "Font";
    case TranslationTable::stCharSets:
        return "CharSet";
    default:
        return "";
    }
}

struct CollectionKey {
    QString component;
    QString collection;
    int index = -1;
    QString itemProperty;
    bool valid = false;
};

// "cmbDil.Items[0].Caption"
CollectionKey parseCollectionKey(const QString& key) {
    // Worked example for "cmbDil.Items[0].Caption": dot is 6, open is 12 and close is 14, which
    // gives the component "cmbDil", the collection "Items", index 0 and the item property
    // "Caption".
    CollectionKey k;
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    const qsizetype open = key.indexOf(QLatin1Char('['), dot + 1);
    const qsizetype close = key.indexOf(QLatin1String("]."), open + 1);
    // Rejects keys with no dot or a leading dot, with no "[" or an empty collection name, and with
    // no "]." or an empty index; the result then keeps valid false.
    if (dot <= 0 || open <= dot + 1 || close <= open + 1)
        return k;
    k.component = key.left(dot);
    k.collection = key.mid(dot + 1, open - dot - 1);
    bool ok = false;
    k.index = key.mid(open + 1, close - open - 1).toInt(&ok);
    k.itemProperty = key.mid(close + 2);
    // A non-numeric or negative index, or nothing after "].", also leaves the key invalid.
    k.valid = ok && k.index >= 0 && !k.itemProperty.isEmpty();
    return k;
}

} // namespace

// The owner, class name and delimiter are copied once, so the applier is meant for a single run
// right after it is built.
TqzLangApplier::TqzLangApplier(TqzLang& lang)
    : m_lang(lang), m_owner(lang.parent()), m_className(lang.ownerClassName()),
      m_delim(lang.m_delimiter) {}

QObject* TqzLangApplier::findComponent(const QString& name) const {
    if (!m_owner || name.isEmpty())
        return nullptr;
    // Uses the list cached by an active ReadOnlyPass; otherwise it searches the owner's whole
    // child tree on every call.
    const QList<QObject*> children =
        m_listedChildren ? *m_listedChildren : m_owner->findChildren<QObject*>();
    for (QObject* child : children) {
        // The component itself is no target: a row naming it could switch languages mid-change.
        if (child != &m_lang && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// Falls back to the owner itself when the name equals the owner's class name (case-sensitive) or
// its object name. Child names are matched first.
QObject* TqzLangApplier::rowObject(const QString& name) const {
    if (QObject* component = findComponent(name))
        return component;
    if (m_owner && (name == m_className || name == m_owner->objectName()))
        return m_owner;
    return nullptr;
}

bool TqzLangApplier::doNotTranslate(const QString& component) const {
    return m_lang.m_doNotTranslate.contains(component, Qt::CaseInsensitive);
}

// Decides whether a component's property path is left untranslated. It is excluded if the whole
// path or any dotted part of it is in the excluded list, if "component.path" is in the smart list,
// or if the path is exactly "Name". For example, path "Font.Name" is excluded when "Font" is
// listed.
bool TqzLangApplier::isExcluded(const QString& component, const QString& path) const {
    const QStringList& excluded = m_lang.m_excludedProperties;
    if (excluded.contains(path, Qt::CaseInsensitive))
        return true;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        if (excluded.contains(part, Qt::CaseInsensitive))
            return true;
    }
    const QStringList& smart = m_lang.m_smartExcludeProps;
    if (smart.contains(component + QLatin1Char('.') + path, Qt::CaseInsensitive))
        return true;
    if (path.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return true;
    // Entries for a whole class ("!Class.Property") are few, often none: the component is
    // only looked up among the owner's children when one exists.
    const bool classEntries = std::any_of(smart.cbegin(), smart.cend(), [](const QString& entry) {
        return entry.startsWith(QLatin1Char('!'));
    });
    if (!classEntries)
        return false;
    // Class-wide entries are matched against the short class name of the object that the row
    // names, so a component that cannot be found is never excluded by them.
    if (const QObject* object = rowObject(component)) {
        const QString cls = shortClassName(object);
        if (smart.contains(QLatin1Char('!') + cls + QLatin1Char('.') + path, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The passes that only read list the owner's children once for all their lookups; the
// passes that write properties look afresh, as a write may add or remove components.
struct TqzLangApplier::ReadOnlyPass {
    // Fills the applier's shared child list for the duration of the pass. The destructor empties
    // it, so later passes that write never use a list that is out of date.
    explicit ReadOnlyPass(const TqzLangApplier& applier) : m_applier(applier) {
        if (applier.m_owner)
            applier.m_listedChildren = applier.m_owner->findChildren<QObject*>();
    }
    ~ReadOnlyPass() { m_applier.m_listedChildren.reset(); }
    ReadOnlyPass(const ReadOnlyPass&) = delete;
    ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

    const TqzLangApplier& m_applier;
};

// Clears whole sections first. Excluding "Font" also clears the charsets, since charsets are
// applied together with fonts.
void TqzLangApplier::excludeProperties() {
    const ReadOnlyPass pass(*this);
    const QStringList& excluded = m_lang.m_excludedProperties;
    auto has = [&](const char* name) {
        return excluded.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (has("Caption"))
        rows(TranslationTable::stCaptions).clear();
    if (has("Hint"))
        rows(TranslationTable::stHints).clear();
    if (has("DisplayLabel"))
        rows(TranslationTable::stDisplayLabels).clear();
    if (has("Font")) {
        rows(TranslationTable::stFonts).clear();
        rows(TranslationTable::stCharSets).clear();
    }
    if (has("Charset"))
        rows(TranslationTable::stCharSets).clear();

    for (TStringsType type : {TranslationTable::stCaptions, TranslationTable::stHints,
                              TranslationTable::stDisplayLabels, TranslationTable::stFonts,
                              TranslationTable::stMultiLines, TranslationTable::stOtherStrings,
                              TranslationTable::stCollections, TranslationTable::stCharSets}) {
        QStringList& list = rows(type);
        // Walks each list from the end, so removeAt never shifts a row that has not been checked
        // yet.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const QString& row = list.at(i);
            bool remove = false;
            if (type == TranslationTable::stCollections) {
                // "Owner.Property[Index].Item": dots and brackets alike part the words.
                QString parted = row;
                // "cmbDil.Items[0].Caption" becomes the words cmbDil, Items, 0 and Caption. Both
                // the pair (cmbDil, Items) and the pair (cmbDil, Caption) are tested.
                parted.replace(u'[', u'.').replace(u']', u'.');
                const QStringList words = parted.split(u'.', Qt::SkipEmptyParts);
                remove = words.size() >= 2 && isExcluded(words[0], words[1]);
                if (!remove && words.size() >= 4)
                    remove = isExcluded(words[0], words[3]);
            } else if (type == TranslationTable::stDisplayLabels ||
                       type == TranslationTable::stMultiLines ||
                       type == TranslationTable::stOtherStrings) {
                QString splitRow = row;
                // Turning delimiters into dots also splits off the cells, but only the first two
                // words, the component and the first property, are used.
                splitRow.replace(m_delim, QLatin1Char('.'));
                const QStringList words = splitRow.split(QLatin1Char('.'), Qt::SkipEmptyParts);
                remove = words.size() >= 2 && isExcluded(words[0], words[1]);
            } else {
                // In the remaining sections the key is the component alone, and the property is
                // the section's name.
                remove = isExcluded(qz::rowField(row, 0, m_delim),
                                    QString::fromLatin1(sectionProperty(type)));
            }
            if (remove)
                list.removeAt(i);
        }
    }
}

// An empty cell for the active language falls back to the default language's cell only when that
// option is on; otherwise it stays empty, and callers then write nothing.
QString TqzLangApplier::cellOf(const QString& row) const {
    QString cell = qz::rowField(row, m_lang.activeLanguage(), m_delim);
    if (cell.isEmpty() && m_lang.m_useDefaultLanguage)
        cell = qz::rowField(row, m_lang.m_defaultLanguage, m_delim);
    return cell;
}

bool TqzLangApplier::ownerHasText(const char* property) const {
    const QMetaProperty p = qz::declaredProperty(m_owner, QString::fromLatin1(property));
    return qz::isTextProperty(p) && p.isReadable() && p.isWritable();
}

bool TqzLangApplier::ownerHasFont() const {
    const QMetaProperty p = qz::declaredProperty(m_owner, QStringLiteral("Font"));
    return qz::isFontProperty(p) && p.isReadable() && p.isWritable();
}

// Drops rows that can never apply: surplus closing delimiters are trimmed, rows naming missing
// components or collection items go, and with AutoSkipEmpties rows without any cell text go.
void TqzLangApplier::cleanUp(TStringsType type) {
    const ReadOnlyPass pass(*this);
    QStringList& list = rows(type);
    const int languages = m_lang.m_numOfLanguages;
    // The first row of these sections may name the owner rather than a child. It is kept when the
    // owner really has that property.
    bool ownExempt = false;
    if (type == TranslationTable::stCaptions)
        ownExempt = ownerHasText("Caption");
    else if (type == TranslationTable::stHints)
        ownExempt = ownerHasText("Hint");
    else if (type == TranslationTable::stFonts)
        ownExempt = ownerHasFont();

    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        QString& row = list[i];
        // Trims trailing delimiters while the row holds more than languages + 1 of them. With 2
        // languages, "btn|A|B||" (4 delimiters) becomes "btn|A|B|".
        while (row.count(m_delim) > languages + 1 && row.endsWith(m_delim))
            row.chop(1);

        bool remove = false;
        const QString key = qz::rowField(row, 0, m_delim);
        switch (type) {
        case TranslationTable::stCaptions:
        case TranslationTable::stHints:
        case TranslationTable::stDisplayLabels:
        case TranslationTable::stFonts:
            // A row is removed when its key names no child, unless it is that exempt first row.
            remove = !(i == 0 && ownExempt) && !findComponent(key);
            break;
        case TranslationTable::stMultiLines:
        case TranslationTable::stOtherStrings: {
            const QString component = key.section(QLatin1Char('.'), 0, 0);
            // The component is the first dotted part of the key. The owner's class name also
            // counts as present, although it is not a child.
            remove = component.compare(m_className, Qt::CaseInsensitive) != 0 &&
                     !findComponent(component);
            break;
        }
        case TranslationTable::stCollections: {
            const CollectionKey k = parseCollectionKey(key);
            QObject* component = k.valid ? findComponent(k.component) : nullptr;
            remove = !component;
            if (component) {
                const QMetaProperty p = qz::declaredProperty(component, k.collection);
                // A collection property that is missing leaves count at -1, and the row stays. A
                // row goes only when a count is known and the index is at or past it.
                const int count = p.isValid() ? qz::collectionCount(p.read(component)) : -1;
                remove = count >= 0 && k.index >= count;
            }
            break;
        }
        default:
            break;
        }

        // Counts the delimiters at both ends of the row. With 2 languages, "btn|||" strips 3 and
        // is removed, while "btn|A||" strips 2 and stays.
        if (!remove && m_lang.m_autoSkipEmpties) {
            qsizetype stripped = 0;
            qsizetype from = 0;
            qsizetype to = row.size();
            while (from < to && row.at(from) == m_delim) {
                ++from;
                ++stripped;
            }
            while (to > from && row.at(to - 1) == m_delim) {
                --to;
                ++stripped;
            }
            remove = stripped >= languages + 1;
        }
        if (remove)
            list.removeAt(i);
    }
}

void TqzLangApplier::applyText(QObject* object, const QString& path, const QString& cell,
                               bool filePaths) {
    QObject* target = object;
    QString name = path;
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    // A dotted path reads the first part as a property holding a QObject* and translates the rest
    // on that object.
    if (dot >= 0) {
        // "Object.Property": the named sub-object's property is translated.
        const QMetaProperty holder = qz::declaredProperty(object, path.left(dot));
        if (!holder.isValid() || !holder.isReadable())
            return;
        target = holder.read(object).value<QObject*>();
        name = path.mid(dot + 1);
    }
    const QMetaProperty p = qz::declaredProperty(target, name);
    // Nothing is written for an empty cell or for a property that is not a writable, readable text
    // property.
    if (!qz::isTextProperty(p) || !p.isReadable() || !p.isWritable() || cell.isEmpty())
        return;
    QString value = cell;
    // Cells holding ".." or ".\" are treated as paths and resolved against the current directory.
    // With /home/u/app as the current directory, "../data/x.txt" becomes /home/u/data/x.txt.
    if (filePaths && (cell.contains(QLatin1String("..")) || cell.contains(QLatin1String(".\\"))))
        value = QDir::cleanPath(QDir::current().absoluteFilePath(cell));
    // Writes only when the value changes, so notify signals fire only for real changes.
    if (p.read(target).toString() != value)
        p.write(target, value);
}

void TqzLangApplier::applyFont(QObject* object, const QString& key, const QString& face) {
    const QMetaProperty p = qz::declaredProperty(object, QStringLiteral("Font"));
    if (!qz::isFontProperty(p) || !p.isReadable() || !p.isWritable())
        return;
    const QMetaProperty parentFont = qz::declaredProperty(object, QStringLiteral("ParentFont"));
    // An object whose ParentFont is true gets neither a charset nor a face, so it keeps following
    // its parent.
    const bool followsParent = parentFont.isValid() && parentFont.read(object).toBool();
    // The charset comes from the charset section's row with the same key for the active language;
    // a negative result means there is no charset to set.
    const int charset = qz::charsetFromName(
        m_lang.getStringValue(rows(TranslationTable::stCharSets), key, m_lang.activeLanguage()),
        Qt::CaseInsensitive);
    if (charset >= 0 && !followsParent)
        object->setProperty(qz::kFontCharsetProperty, charset);
    if (!face.isEmpty() && !followsParent) {
        // Only the family changes; the size and style of the current font are kept.
        QFont font = p.read(object).value<QFont>();
        font.setFamily(face);
        p.write(object, font);
    }
}

void TqzLangApplier::applySection(TStringsType type) {
    // cleanUp runs first, so rows pointing at missing components are gone before the walk.
    cleanUp(type);
    QStringList& list = rows(type);
    qsizetype start = 0;
    const bool ownRowFirst = type == TranslationTable::stCaptions ||
                             type == TranslationTable::stHints || type == TranslationTable::stFonts;
    // For a widget owner whose class name is translatable, a first row naming the owner is
    // skipped, because applyOwnText and applyOwnFont handle it. In other cases such a row reaches
    // the owner through rowObject. Note that startsWith here is case-sensitive.
    if (ownRowFirst && m_owner && m_owner->isWidgetType() && !doNotTranslate(m_className) &&
        !list.isEmpty() && list.first().startsWith(m_className + m_delim))
        start = 1;

    const bool pathKeys =
        type == TranslationTable::stMultiLines || type == TranslationTable::stOtherStrings;
    for (qsizetype i = start; i < list.size(); ++i) {
        const QString row = list.at(i);
        const QString key = qz::rowField(row, 0, m_delim);
        // Path keys split at the first dot: "memo.Lines" gives the component "memo" and the path
        // "Lines". Everything after the first dot stays in the path.
        const QString component = pathKeys ? key.section(QLatin1Char('.'), 0, 0) : key;
        const QString path = pathKeys ? key.section(QLatin1Char('.'), 1)
                                      : QString::fromLatin1(sectionProperty(type));
        if (doNotTranslate(component))
            continue;
        const QString cell = cellOf(row);
        QObject* object = rowObject(component);
        if (!object)
            continue;
        switch (type) {
        case TranslationTable::stCaptions:
        case TranslationTable::stHints:
            applyText(object, path, cell, false);
            break;
        case TranslationTable::stDisplayLabels:
        case TranslationTable::stOtherStrings:
            applyText(object, path, cell, true);
            break;
        case TranslationTable::stFonts:
            applyFont(object, key, cell);
            break;
        // Only QStringList properties are accepted. Comparing the comma text first avoids
        // rewriting a list that is already equal.
        case TranslationTable::stMultiLines: {
            const QMetaProperty p = qz::declaredProperty(object, path);
            if (p.isValid() && p.isReadable() && p.isWritable() &&
                p.metaType().id() == QMetaType::QStringList) {
                if (qz::toCommaText(p.read(object).toStringList()) != cell)
                    p.write(object, qz::fromCommaText(cell));
            }
            break;
        }
        default:
            break;
        }
    }
}

void TqzLangApplier::applyCollections() {
    cleanUp(TranslationTable::stCollections);
    QStringList& list = rows(TranslationTable::stCollections);
    // The index advances by hand because rows may be removed inside the loop.
    for (qsizetype i = 0; i < list.size();) {
        const QString row = list.at(i);
        const CollectionKey k = parseCollectionKey(qz::rowField(row, 0, m_delim));
        QObject* component = k.valid ? findComponent(k.component) : nullptr;
        if (!component || doNotTranslate(k.component)) {
            ++i;
            continue;
        }
        const QString cell = cellOf(row);
        const QMetaProperty collection = qz::declaredProperty(component, k.collection);
        QObject* item = collection.isValid() && collection.isReadable()
                            ? qz::collectionItem(collection.read(component), k.index)
                            : nullptr;
        const QMetaProperty p = qz::declaredProperty(item, k.itemProperty);
        // Rows whose item or property cannot be resolved are deleted from the table itself, so
        // later language changes skip them.
        if (!item || !p.isReadable() || !p.isWritable()) {
            list.removeAt(i); // this row can never apply
            continue;
        }
        if (qz::isTextProperty(p) && !cell.isEmpty() && p.read(item).toString() != cell)
            p.write(item, cell);
        ++i;
    }
}

// Applies only the list's first row, and only when its key equals the owner's class name ignoring
// case. A "Class.Property" entry in the smart list or a do-not-translate entry blocks it.
void TqzLangApplier::applyOwnText(TStringsType type, const char* property) {
    const QStringList& list = rows(type);
    if (list.isEmpty() || doNotTranslate(m_className) ||
        m_lang.m_smartExcludeProps.contains(
            m_className + QLatin1Char('.') + QString::fromLatin1(property), Qt::CaseInsensitive) ||
        !ownerHasText(property))
        return;
    // A first row that names a child is left to applySection.
    if (qz::rowField(list.first(), 0, m_delim).compare(m_className, Qt::CaseInsensitive) != 0)
        return;
    const QString cell = cellOf(list.first());
    if (!cell.isEmpty())
        m_owner->setProperty(property, cell);
}

void TqzLangApplier::applyOwnFont() {
    const QStringList& list = rows(TranslationTable::stFonts);
    if (list.isEmpty() || doNotTranslate(m_className) ||
        m_lang.m_smartExcludeProps.contains(m_className + QStringLiteral(".Font"),
                                            Qt::CaseInsensitive) ||
        !ownerHasFont())
        return;
    if (qz::rowField(list.first(), 0, m_delim).compare(m_className, Qt::CaseInsensitive) != 0)
        return;
    const QMetaProperty p = qz::declaredProperty(m_owner, QStringLiteral("Font"));
    const QString face = cellOf(list.first());
    if (!face.isEmpty()) {
        QFont font = p.read(m_owner).value<QFont>();
        font.setFamily(face);
        p.write(m_owner, font);
    }
    // The owner's charset is looked up under its class name in the charset section. It is set even
    // when the face cell is empty.
    const int charset =
        qz::charsetFromName(m_lang.getStringValue(rows(TranslationTable::stCharSets), m_className,
                                                  m_lang.activeLanguage()),
                            Qt::CaseSensitive);
    if (charset >= 0)
        m_owner->setProperty(qz::kFontCharsetProperty, charset);
}

void TqzLangApplier::changeLanguage() {
    if (!m_owner)
        return;
    // The owner's own texts are set before the sections. The font section runs only for an owner
    // with a Font property, and the owner's font follows it.
    applyOwnText(TranslationTable::stCaptions, "Caption");
    applyOwnText(TranslationTable::stHints, "Hint");
    applySection(TranslationTable::stCaptions);
    applySection(TranslationTable::stHints);
    applySection(TranslationTable::stDisplayLabels);
    if (ownerHasFont())
        applySection(TranslationTable::stFonts);
    applyOwnFont();
    applySection(TranslationTable::stMultiLines);
    applySection(TranslationTable::stOtherStrings);
    // The locale section is left alone: the program keeps the system's formats.
    applyCollections();
}

void TqzLang::changeLanguage() {
    // Without a parent there is nothing to translate, and no signal is emitted.
    if (!parent())
        return;
    TqzLangApplier(*this).changeLanguage();
    // Emitted only after every section and collection has been applied.
    Q_EMIT OnChangeLanguage();
}
