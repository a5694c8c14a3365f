/*
 * Puts the editor's questions to the user as modal dialogs and returns the answers as plain
 * values. Apart from AskLevel, a question first looks for an installed answer function; when there
 * is one, it answers and no dialog is built. These functions live in process-wide statics, one per
 * kind of question, so an installed one serves later calls until it is replaced. AskMapFile and
 * AskSaveChanges have none of their own and go through AskOpenFile and Ask. Printing takes two
 * calls in order: NewPrinter makes the device with a function from the print module, then
 * AskPrinter shows the dialog for it.
 */
#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QMessageBox>

#include "fileerrortext.h"
#include "generatedialog.h"
#include "modules.h"
#include "printmodule.h"

namespace dialogs {

namespace {

// The static sits inside a function so that it is built on first use, whichever file's code runs
// first. It starts as an empty std::function, which tests false and so means the real dialog. The
// accessors below work the same way.
OpenFileAnswer& CurrentAnswer()
{
    static OpenFileAnswer answer;
    return answer;
}

SaveFileAnswer& CurrentSaveAnswer()
{
    static SaveFileAnswer answer;
    return answer;
}

PictureChoiceAnswer& CurrentPictureAnswer()
{
    static PictureChoiceAnswer answer;
    return answer;
}

BookletChoiceAnswer& CurrentBookletAnswer()
{
    static BookletChoiceAnswer answer;
    return answer;
}

PrinterAnswer& CurrentPrinterAnswer()
{
    static PrinterAnswer answer;
    return answer;
}

QuestionAnswer& CurrentQuestionAnswer()
{
    static QuestionAnswer answer;
    return answer;
}

GenerateAnswer& CurrentGenerateAnswer()
{
    static GenerateAnswer answer;
    return answer;
}

GeneratePackAnswer& CurrentGeneratePackAnswer()
{
    static GeneratePackAnswer answer;
    return answer;
}

// These are free functions without a tr() of their own, so the lookup names the form's context. A
// text without a translation comes back as it is, in Polish.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TForm1", text);
}

}  // namespace

void SetOpenFileAnswer(OpenFileAnswer answer)
{
    CurrentAnswer() = std::move(answer);
}

QString AskOpenFile(QWidget* parent, const QString& folder, const QStringList& filters)
{
    // The answer function sees neither the parent nor the title, only what affects the choice of a
    // file.
    if (CurrentAnswer())
        return CurrentAnswer()(folder, filters);
    // Qt expects several name filters in one string, separated by two semicolons.
    return QFileDialog::getOpenFileName(parent, Tr("Otwórz mapę"), folder, filters.join(QStringLiteral(";;")));
}

QString AskMapFile(QWidget* parent, const QString& folder)
{
    return AskOpenFile(parent, folder, {Tr("Mapy (*.RBM *.RBM.bak)"), Tr("Wszystkie pliki (*)")});
}

// Needs a count of at least 1, since both forms of the question preselect the last level. With
// 1000 levels the user gets a list, with 1001 a number field.
int AskLevel(QWidget* parent, int count)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LevelChoice"));
    dialog.setWindowTitle(Tr("Wybierz poziom"));
    const QString question = Tr("Plik zawiera kilka poziomów (jeden na każdy zapis). Który otworzyć?");
    if (count > kListedLevels) {
        // A list of hundreds of thousands of rows helps nobody and takes long to build: a number.
        dialog.setLabelText(question + QLatin1Char('\n') + Tr("Numer poziomu, od 1 do %1:").arg(count));
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(1, count);
        dialog.setIntValue(count);
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        // The user counts from 1 and the caller from 0: typing 1500 returns 1499.
        return dialog.intValue() - 1;
    }
    QStringList items;
    for (int level = 1; level <= count; ++level)
        items << Tr("Poziom %1").arg(level);
    dialog.setLabelText(question);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(items.last());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The dialog gives back the row's text, not its position. Each text holds its own level
    // number, so the search finds exactly one row: "Poziom 3" is at index 2. A text not in the
    // list would give -1, the same as cancelling.
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

void SetSaveFileAnswer(SaveFileAnswer answer)
{
    CurrentSaveAnswer() = std::move(answer);
}

QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested, const QStringList& filters)
{
    if (CurrentSaveAnswer())
        return CurrentSaveAnswer()(suggested, filters);
    return QFileDialog::getSaveFileName(parent, title, suggested, filters.join(QStringLiteral(";;")));
}

void SetPictureChoiceAnswer(PictureChoiceAnswer answer)
{
    CurrentPictureAnswer() = std::move(answer);
}

std::optional<PictureChoice> AskPictureChoice(QWidget* parent, const PictureChoice& initial)
{
    if (CurrentPictureAnswer())
        return CurrentPictureAnswer()(initial);
    // The dialog lives on the stack and owns its controls as children, so they go with it on
    // return. Their values must therefore be read before the function ends.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PictureChoice"));
    dialog.setWindowTitle(Tr("Eksportuj obraz"));
    auto* beams = new QCheckBox(Tr("Promienie laserów"), &dialog);
    beams->setObjectName(QStringLiteral("PictureBeams"));
    beams->setChecked(initial.beams);
    auto* solution = new QCheckBox(Tr("Rozwiązanie (gdy poziom je ma)"), &dialog);
    solution->setObjectName(QStringLiteral("PictureSolution"));
    solution->setChecked(initial.solution);
    auto* scale = new QComboBox(&dialog);
    scale->setObjectName(QStringLiteral("PictureScale"));
    // The factor travels as item data, so the result does not depend on row positions or on the
    // translated text. The rows read 40, 80 and 160 pixels a field.
    for (int factor : {1, 2, 4})
        scale->addItem(Tr("%1x (%2 pikseli na pole)").arg(factor).arg(40 * factor), factor);
    // findData gives -1 for a scale that is not offered; max turns that into row 0. An initial
    // scale of 3 thus shows as 1x.
    scale->setCurrentIndex(std::max(0, scale->findData(initial.scale)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(beams);
    form->addRow(solution);
    form->addRow(Tr("Skala PNG:"), scale);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PictureChoice{beams->isChecked(), solution->isChecked(), scale->currentData().toInt()};
}

void SetBookletChoiceAnswer(BookletChoiceAnswer answer)
{
    CurrentBookletAnswer() = std::move(answer);
}

std::optional<BookletChoice> AskBookletChoice(QWidget* parent, const BookletChoice& initial)
{
    if (CurrentBookletAnswer())
        return CurrentBookletAnswer()(initial);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("BookletChoice"));
    dialog.setWindowTitle(Tr("Drukuj pakiet"));
    auto* title = new QLineEdit(initial.title, &dialog);
    title->setObjectName(QStringLiteral("BookletTitle"));
    auto* which = new QComboBox(&dialog);
    which->setObjectName(QStringLiteral("BookletLevels"));
    which->addItem(Tr("wszystkie (%1)").arg(initial.levels));
    // Without a selection there is no second row, so the index set below must stay 0 even when
    // initial.all is false.
    if (initial.selected > 0)
        which->addItem(Tr("zaznaczone (%1)").arg(initial.selected));
    which->setCurrentIndex(initial.all || initial.selected == 0 ? 0 : 1);
    auto* perPage = new QComboBox(&dialog);
    perPage->setObjectName(QStringLiteral("BookletPerPage"));
    for (int count : {1, 2, 4, 6})
        perPage->addItem(QString::number(count), count);
    // As with the picture's scale, a number that is not offered falls back to the first row, one
    // level a page.
    perPage->setCurrentIndex(std::max(0, perPage->findData(initial.perPage)));
    auto* solutions = new QCheckBox(Tr("Rozwiązania na ostatnich stronach"), &dialog);
    solutions->setObjectName(QStringLiteral("BookletSolutions"));
    solutions->setChecked(initial.solutions);
    auto* destination = new QComboBox(&dialog);
    destination->setObjectName(QStringLiteral("BookletDestination"));
    destination->addItem(Tr("Plik PDF"));
    destination->addItem(Tr("Drukarka"));
    destination->setCurrentIndex(initial.toPdf ? 0 : 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(Tr("Tytuł:"), title);
    form->addRow(Tr("Poziomy:"), which);
    form->addRow(Tr("Poziomów na stronie:"), perPage);
    form->addRow(solutions);
    form->addRow(Tr("Dokąd:"), destination);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starting from a copy keeps the fields the dialog does not edit, levels and selected, as the
    // caller gave them.
    BookletChoice choice = initial;
    choice.title = title->text();
    choice.perPage = perPage->currentData().toInt();
    choice.solutions = solutions->isChecked();
    // Both comparisons rely on the order the rows were added in: the PDF file and "wszystkie" come
    // first.
    choice.toPdf = destination->currentIndex() == 0;
    choice.all = which->currentIndex() == 0;
    return choice;
}

void SetPrinterAnswer(PrinterAnswer answer)
{
    CurrentPrinterAnswer() = std::move(answer);
}

// The caller must pass a valid error pointer, since it is written without a test. It is left
// untouched when the function is found.
std::unique_ptr<QPagedPaintDevice> NewPrinter(const QString& docName, QString* error)
{
    const QFunctionPointer make = render::LoadModuleFunction(kPrintModule, "raybench2_NewPrinter");
    if (!make) {
        *error = texts::MissingModuleText(QString::fromUtf8(kPrintModule));
        return nullptr;
    }
    // The lookup yields an untyped function pointer. The declaration from printmodule.h is used
    // only inside decltype, to cast it back to its real type, so the name itself is not linked
    // against. The unique_ptr takes over the printer returned.
    return std::unique_ptr<QPagedPaintDevice>(reinterpret_cast<decltype(&raybench2_NewPrinter)>(make)(&docName));
}

bool AskPrinter(QWidget* parent, QPagedPaintDevice& printer)
{
    if (CurrentPrinterAnswer())
        return CurrentPrinterAnswer()(printer);
    // The printer came from the module, so the module is loaded: this finds it at once.
    const QFunctionPointer ask = render::LoadModuleFunction(kPrintModule, "raybench2_AskPrinter");
    // A function that is not found gives false, which the caller sees as a cancelled dialog.
    return ask && reinterpret_cast<decltype(&raybench2_AskPrinter)>(ask)(parent, &printer);
}

void SetQuestionAnswer(QuestionAnswer answer)
{
    CurrentQuestionAnswer() = std::move(answer);
}

// An installed answer is returned as it is; the check against the offered buttons applies only to
// the real box.
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred)
{
    if (CurrentQuestionAnswer())
        return CurrentQuestionAnswer()(text, buttons);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Raybench 2"), text, buttons, parent);
    box.setObjectName(QStringLiteral("Question"));
    box.setDefaultButton(preferred);
    const int pressed = box.exec();
    // Anything that is not one of the offered buttons counts as a refusal. With Save, Discard and
    // Cancel it becomes Cancel; with Yes and No it becomes No.
    if (pressed == QMessageBox::NoButton || !(buttons & QMessageBox::StandardButton(pressed)))
        return buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No;
    return QMessageBox::StandardButton(pressed);
}

QMessageBox::StandardButton AskSaveChanges(QWidget* parent, int level)
{
    // Save is the default button, so Return keeps the changes.
    return Ask(parent, Tr("Zapisać zmiany w poziomie %1?").arg(level),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

void SetGenerateAnswer(GenerateAnswer answer)
{
    CurrentGenerateAnswer() = std::move(answer);
}

std::optional<GeneratedLevel> AskGeneratedLevel(QWidget* parent)
{
    if (CurrentGenerateAnswer())
        return CurrentGenerateAnswer()(parent);
    GenerateDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog is accepted only after a successful run, so a record is there to read. Both
    // values are copied out before the dialog is destroyed.
    return GeneratedLevel{dialog.Record(), dialog.Sectors()};
}

void SetGeneratePackAnswer(GeneratePackAnswer answer)
{
    CurrentGeneratePackAnswer() = std::move(answer);
}

std::optional<std::vector<GeneratedLevel>> AskGeneratedPack(QWidget* parent)
{
    if (CurrentGeneratePackAnswer())
        return CurrentGeneratePackAnswer()(parent);
    GenerateDialog dialog(GenerateDialog::Kind::Pack, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<GeneratedLevel> levels;
    // Keeps the order of Made(), which the dialog has already sorted. One run uses one sector
    // rule, so every level gets the same one.
    for (const rb::GenerateResult& made : dialog.Made())
        levels.push_back({made.record, dialog.Sectors()});
    return levels;
}

}  // namespace dialogs
