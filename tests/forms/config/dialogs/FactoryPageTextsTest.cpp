// The factory pages of new panels as the program draws them: two labels that share a row stand
// apart, in bold and in regular text.
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/OledPictureEditor.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/AnsweredMessages.h"
#include "support/PictureLetters.h"
#include "support/Screenshots.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// More than the blank between two words of a label, so that two labels read as two.
constexpr int ClearGap = 12;

// The widest run of unlit columns between the first and the last lit column of rows top to
// bottom - 1 of the picture; 0 when fewer than two columns are lit.
int WidestGap(const QImage& picture, int top, int bottom)
{
    std::vector<int> lit;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if ((picture.pixel(x, y) & RGB_MASK) == RGB_MASK) {
                lit.push_back(x);
                break;
            }
    int widest = 0;
    for (std::size_t i = 1; i < lit.size(); ++i)
        widest = std::max(widest, lit[i] - lit[i - 1] - 1);
    return widest;
}

// The rows as text, '#' for a lit pixel, to show what was drawn when a gap is missing.
std::string Rows(const QImage& picture, int top, int bottom)
{
    std::string text;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width(); ++x)
            text += (picture.pixel(x, y) & RGB_MASK) == RGB_MASK ? '#' : '.';
        text += '\n';
    }
    return text;
}

std::vector<std::unique_ptr<TModule>> NewModules()
{
    std::vector<std::unique_ptr<TModule>> modules;
    for (int type = 0; type < ModuleTypeCount; ++type)
        if (std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType(type))) {
            module->FactoryDefaults();
            modules.push_back(std::move(module));
        }
    return modules;
}

using FactoryPageTexts = AnsweredMessages;

} // namespace

TEST_F(FactoryPageTexts, EveryRowOfEveryPageOfANewOledPanelShowsItsTwoLabelsApart)
{
    int panels = 0;
    for (const std::unique_ptr<TModule>& module : NewModules()) {
        auto* panel = dynamic_cast<TOledGlassPanel*>(module.get());
        if (!panel)
            continue;
        ++panels;
        for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
            const TOledPicture& page = panel->PagePicture(p);
            ASSERT_TRUE(page.Bold());
            TOledPicture regular = page;
            regular.SetBold(false);
            struct TDrawing
            {
                const char* What;
                QImage Picture;
            };
            for (const TDrawing& drawing : {TDrawing{"bold, as the panel is given it", page.Bitmap()},
                                            TDrawing{"regular", DrawOledPicture(regular)}}) {
                // The top labels stand in rows 0 to 15, the bottom ones in rows 16 to 31.
                for (const int top : {0, 16}) {
                    EXPECT_GE(WidestGap(drawing.Picture, top, top + 16), ClearGap)
                        << "module type " << int(module->TypeId()) << ", page " << p + 1 << ", " << drawing.What
                        << ":\n" << Rows(drawing.Picture, top, top + 16);
                }
            }
        }
        // The editor opens on a page of two-digit labels as drawn, without a word.
        TBitmapEditorDialog editor(nullptr);
        editor.SetOledPicture(panel->PagePicture(2));
        SaveScreenshot(editor, QStringLiteral("OledPictureEditorFactoryPage"));
    }
    EXPECT_GT(panels, 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(FactoryPageTexts, EdgeLitFactoryLabelsThatShareALineStandApartInTheEditor)
{
    int lines = 0;
    for (const std::unique_ptr<TModule>& module : NewModules()) {
        auto* panel = dynamic_cast<TEdgeLitOled*>(module.get());
        if (!panel)
            continue;
        for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
            const TEdgeLitOledPicture& page = panel->Page(p).Picture();
            for (int n = 0; n < TEdgeLitOledPicture::LineCount; ++n) {
                const TEdgeLitOledLine& line = page.Lines(n);
                if (line.TextLeft().isEmpty() || line.TextRight().isEmpty())
                    continue;
                ++lines;
                for (const bool bold : {false, true}) {
                    // The line alone, as the editor draws it at the page's size.
                    TEdgeLitOledPicture alone;
                    alone.SetSize(page.Size());
                    alone.SetBold(bold);
                    alone.Lines(n).SetTextLeft(line.TextLeft());
                    alone.Lines(n).SetTextRight(line.TextRight());
                    const QImage drawn = DrawEdgeLitPicture(alone);
                    EXPECT_GE(WidestGap(drawn, 0, drawn.height()), ClearGap)
                        << "module type " << int(module->TypeId()) << ", page " << p + 1 << ", line " << n
                        << (bold ? ", bold" : ", regular");
                }
            }
        }
        TEdgeLitBitmapEditorDialog editor(nullptr);
        editor.SetModuleType(module->TypeId());
        editor.Load(panel->Page(2).Picture());
        SaveScreenshot(editor, QStringLiteral("EdgeLitPictureEditorFactoryPage%1").arg(int(module->TypeId())));
    }
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(FactoryPageTexts, NoTwoNeighbouringLettersOfAFactoryLabelTouch)
{
    // Every label of every factory page, and what it looks like in the page's editor, bold or not.
    std::map<std::pair<QString, bool>, std::function<QImage(const QString&)>> labels;
    for (const std::unique_ptr<TModule>& module : NewModules()) {
        if (auto* panel = dynamic_cast<TOledGlassPanel*>(module.get()))
            for (int p = 0; p < TOledGlassPanel::PageCount; ++p)
                for (int t = 0; t < TextPositionCount; ++t)
                    for (const bool bold : {false, true})
                        if (const QString& text = panel->PagePicture(p).GetText(TTextPosition(t)); !text.isEmpty())
                            labels[{text, bold}] = [bold](const QString& label) {
                                TOledPicture picture;
                                picture.SetBold(bold);
                                picture.SetText(TTextPosition::tpCenterLeft, label);
                                return DrawOledPicture(picture);
                            };
        if (auto* panel = dynamic_cast<TEdgeLitOled*>(module.get()))
            for (int p = 0; p < TEdgeLitOled::PageCount; ++p) {
                const TEdgeLitOledPicture& page = panel->Page(p).Picture();
                for (int n = 0; n < TEdgeLitOledPicture::LineCount; ++n)
                    for (const QString& text : {page.Lines(n).TextLeft(), page.Lines(n).TextMiddle(), page.Lines(n).TextRight()})
                        for (const bool bold : {false, true})
                            if (!text.isEmpty())
                                labels[{text, bold}] = [bold, size = page.Size()](const QString& label) {
                                    TEdgeLitOledPicture picture;
                                    picture.SetSize(size);
                                    picture.SetBold(bold);
                                    picture.Lines(4).SetTextLeft(label);
                                    return DrawEdgeLitPicture(picture);
                                };
            }
    }
    ASSERT_GT(labels.size(), 32u);
    for (const auto& [label, draw] : labels)
        EXPECT_TRUE(LettersApart(draw, label.first))
            << label.first.toStdString() << (label.second ? ", bold" : ", regular") << ":\n"
            << Rows(draw(label.first), 0, draw(label.first).height());
}
