// The help file reader, the help-file object and the wrapping of topics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "../devices.h"
#include "file_test_folder.h"
#include "tui/help/help_file.h"

namespace tui {
namespace {

const char* const kGood =
    "\xEF\xBB\xBF; Справка тестовой программы\r\n"
    "\r\n"
    ".topic 0 Главная тема\r\n"
    "Первая строка абзаца\n"
    "и его продолжение со {ссылкой:1006} внутри.\n"
    "\n"
    "\n"
    "Второй абзац: {{скобки}} и {время: 12:30:1007}.\n"
    "  таблица\tа\n"
    "  ещё строка\n"
    "..точка в начале\n"
    ".; и точка с запятой\n"
    ".topic 1006-1008,2000   Ввод данных  \n"
    "; комментарий внутри темы\n"
    "Назад к {началу:0}.\n";

TEST(HelpParse, ReadsTopicsParagraphsAndCrossReferences) {
    const HelpParse p = ParseHelp(kGood);
    // The streamed part runs only when the check fails, so front() is not called on an empty list
    // of errors.
    ASSERT_TRUE(p.ok()) << p.errors.front().Text();
    ASSERT_EQ(p.document.topics.size(), 2u);

    const HelpTopic& main = p.document.topics[0];
    EXPECT_EQ(main.title, "Главная тема");
    EXPECT_EQ(main.line, 3);
    EXPECT_EQ(main.contexts, std::vector<std::uint16_t>{0});
    // The five blocks are two paragraphs, two kept lines and the last two lines joined into one
    // paragraph. The two blank lines between the paragraphs make no block of their own; they only
    // set gap_before on the second.
    ASSERT_EQ(main.blocks.size(), 5u);

    const HelpBlock& first = main.blocks[0];
    EXPECT_EQ(first.text, "Первая строка абзаца и его продолжение со ссылкой внутри.");
    ASSERT_EQ(first.refs.size(), 1u);
    // A reference is a half-open range of bytes in the text without its markup, not of columns:
    // each Cyrillic letter counts as two here.
    EXPECT_EQ(first.text.substr(first.refs[0].begin, first.refs[0].end - first.refs[0].begin),
              "ссылкой");
    EXPECT_EQ(first.refs[0].target, 1006);
    EXPECT_FALSE(first.kept_line);

    const HelpBlock& second = main.blocks[1];
    EXPECT_TRUE(second.gap_before);
    // The last colon parts the keyword from the number, so "{время: 12:30:1007}" keeps "время:
    // 12:30" as its text and leads to 1007.
    EXPECT_EQ(second.text, "Второй абзац: {скобки} и время: 12:30.");
    ASSERT_EQ(second.refs.size(), 1u);
    EXPECT_EQ(second.refs[0].target, 1007);

    EXPECT_TRUE(main.blocks[2].kept_line);
    EXPECT_FALSE(main.blocks[2].gap_before);
    // Columns are counted in characters: two blanks and seven letters make 9, so the tab becomes
    // seven blanks. Counted in bytes, the tab would already stand at 16 and go on to 24.
    EXPECT_EQ(main.blocks[2].text, "  таблица       а");  // the tab reaches column 16
    EXPECT_TRUE(main.blocks[3].kept_line);
    EXPECT_EQ(main.blocks[3].text, "  ещё строка");
    // An ordinary line after a kept one starts a new paragraph without a blank line between them.
    // The first dot of ".." and of ".;" is dropped, and the latter is not taken for a comment.
    EXPECT_EQ(main.blocks[4].text, ".точка в начале ; и точка с запятой");

    const HelpTopic& input = p.document.topics[1];
    EXPECT_EQ(input.title, "Ввод данных");
    EXPECT_EQ(input.contexts, (std::vector<std::uint16_t>{1006, 1007, 1008, 2000}));
    // Find returns a pointer to the topic inside the document, so addresses are compared. 1007 is
    // named only by the range 1006-1008, while 1009 lies just past its end.
    EXPECT_EQ(p.document.Find(1007), &input);
    EXPECT_EQ(p.document.Find(0), &main);
    EXPECT_EQ(p.document.Find(1009), nullptr);
}

TEST(HelpParse, MalformedTextIsReportedWithItsLine) {
    const struct {
        const char* label;
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"text before a topic", "Привет\n.topic 1 T\n", 1, "текст до первой темы (.topic)"},
        {"unknown command", ".topic 1 T\n.page 2\n", 2, "неизвестная команда .page"},
        {"no contexts", ".topic\n", 1, "в заголовке темы нет номеров контекстов"},
        {"context out of range", ".topic 65536 T\n", 1,
         "недопустимый номер контекста «65536» (ожидается 0..65535)"},
        {"context not a number", ".topic 1,x2 T\n", 1,
         "недопустимый номер контекста «x2» (ожидается 0..65535)"},
        {"reversed range", ".topic 20-10 T\n", 1,
         "диапазон контекстов задан в обратном порядке: 20-10"},
        {"no title", ".topic 5\n", 1, "у темы нет заголовка"},
        {"duplicate context", ".topic 1-3 A\nx\n.topic 7,3 B\n", 3,
         "контекст 3 уже задан в строке 1"},
        {"unclosed reference", ".topic 1 T\nсм. {тему:1\n", 2, "ссылка без закрывающей скобки }"},
        {"stray brace", ".topic 1 T\nа } б\n", 2, "одиночная скобка } (для символа пишите }})"},
        {"nested brace", ".topic 1 T\n{а {б:1}:1}\n", 2, "скобка { внутри ссылки"},
        {"reference without number", ".topic 1 T\n{тема}\n", 2,
         "ссылка без номера контекста: {тема}"},
        {"empty keyword", ".topic 1 T\n{:1}\n", 2, "пустой текст ссылки"},
        {"unknown target", ".topic 1 T\n\nсм. {другое:42}\n", 3,
         "ссылка на контекст 42, для которого нет темы"},
        {"bad utf-8", ".topic 1 T\nabc\xff\n", 2, "недопустимая последовательность UTF-8"},
        {"control character", ".topic 1 T\nab\x1b[2J\n", 2, "управляющий символ в тексте"},
        {"no topics", "; только комментарий\n", 0, "в файле нет ни одной темы"},
        {"empty file", "", 0, "в файле нет ни одной темы"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const HelpParse p = ParseHelp(c.text);
        // It has to be an ASSERT, because front() below needs at least one error; a failure here
        // also ends the cases that follow.
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.errors.front().line, c.line);
        EXPECT_EQ(p.errors.front().message, c.message);
    }
}

TEST(HelpParse, EveryFaultIsReportedInLineOrder) {
    const HelpParse p = ParseHelp(".topic 1 A\n{x:9}\n.topic 1 B\n}\n");
    ASSERT_EQ(p.errors.size(), 3u);
    EXPECT_EQ(p.errors[0].Text(), "строка 2: ссылка на контекст 9, для которого нет темы");
    EXPECT_EQ(p.errors[1].line, 3);
    EXPECT_EQ(p.errors[2].line, 4);
}

TEST(HelpFileObject, GoodMissingFolderAndMalformedFiles) {
    files_test::TempFolder tmp;
    tmp.File("good.hlp", kGood);
    tmp.File("bad.hlp", ".topic 1 T\n\nсм. {другое:42}\n.topic 2 U\n}\n");

    const HelpFile good(tmp / "good.hlp");
    EXPECT_TRUE(good.status());
    EXPECT_TRUE(good.opened());
    EXPECT_EQ(good.message(), "");
    ASSERT_NE(good.Topic(2000), nullptr);
    EXPECT_EQ(good.Topic(2000)->title, "Ввод данных");

    const HelpFile missing(tmp / "myhelp.hlp");
    EXPECT_FALSE(missing.status());
    EXPECT_FALSE(missing.opened());
    EXPECT_EQ(missing.message(), "Невозможно открыть файл помощи " + tmp / "myhelp.hlp");
    // Topic can be asked of a file that was not opened: it answers with a null pointer.
    EXPECT_EQ(missing.Topic(0), nullptr);

    const HelpFile folder(tmp.path());
    EXPECT_FALSE(folder.status());
    EXPECT_FALSE(folder.opened());
    EXPECT_EQ(folder.message(), "Файл помощи «" + tmp.path() + "» является папкой.");

    const HelpFile bad(tmp / "bad.hlp");
    EXPECT_FALSE(bad.status());
    EXPECT_TRUE(bad.opened());  // read, but not a help file
    EXPECT_EQ(bad.message(), "Файл помощи «" + tmp / "bad.hlp" +
                                 "» испорчен: строка 3: ссылка на контекст 42, для которого нет "
                                 "темы (и еще ошибок: 1).");
    EXPECT_EQ(bad.errors().size(), 2u);
    // Topic 1 has a sound heading, yet it is not served: one error anywhere withdraws the whole
    // file.
    EXPECT_EQ(bad.Topic(1), nullptr);
}

// A help file that is no regular file, or too large, is refused without reading it to its end
// (a link to /dev/zero would never end, a FIFO would wait for a writer).
TEST(HelpFileObject, WhatIsNoRegularFileOrTooLargeIsRefused) {
    files_test::TempFolder tmp;
    const auto sized = [&](const char* name, std::size_t size) {
        tmp.File(name);
        std::filesystem::resize_file(tmp / name, size);  // sparse: quick to make
    };
    // The limit itself is still allowed; one byte more is refused.
    sized("limit.hlp", kMaxHelpFileSize);
    sized("over.hlp", kMaxHelpFileSize + 1);
    ASSERT_EQ(::mkfifo((tmp / "fifo.hlp").c_str(), 0644), 0);
    const std::string zero = trafo_test::device(trafo_test::Device::zero);
    // Without a zero device the link leads to the FIFO beside it, which must give the same answer.
    // The relative target is resolved from the folder of the link.
    std::filesystem::create_symlink(zero.empty() ? "fifo.hlp" : zero, tmp / "zero.hlp");
    struct {
        const char* name;
        bool malformed;  // read whole and found wanting, rather than refused unread
        const char* says;
    } const cases[] = {
        {"zero.hlp", false, " не является обычным файлом"},
        {"fifo.hlp", false, " не является обычным файлом"},
        {"over.hlp", false, " слишком велик (больше 4 МБ)"},
        // Its bytes are NULs: not refused for its size.
        {"limit.hlp", true, " испорчен: "},
    };
    for (const auto& c : cases) {
        const HelpFile f(tmp / c.name);
        EXPECT_FALSE(f.ok()) << c.name;
        EXPECT_TRUE(f.opened()) << c.name;  // so that its own message is shown
        // Errors come from parsing alone, so an empty list shows that the file was refused before
        // its text was looked at.
        EXPECT_EQ(f.errors().empty(), !c.malformed) << c.name;
        // rfind with position 0 finds the text only at the very start, so this checks how the
        // message begins and leaves its ending open.
        EXPECT_EQ(f.message().rfind("Файл помощи «" + tmp / c.name + "»" + c.says, 0), 0u)
            << f.message();
    }
    // The size limit holds for a stream too. The text is one long comment, which would be reported
    // as having no topics if it were parsed; the empty list of errors shows that it is not.
    const HelpFile stream(
        std::make_unique<std::istringstream>(std::string(kMaxHelpFileSize + 1, ';')), "поток");
    EXPECT_TRUE(stream.errors().empty());
    EXPECT_EQ(stream.message(), "Файл помощи «поток» слишком велик (больше 4 МБ).");
}

TEST(HelpFileObject, OwnsTheStreamItReads) {
    const HelpFile from_stream(std::make_unique<std::istringstream>(kGood), "встроенная");
    EXPECT_TRUE(from_stream.ok());
    EXPECT_NE(from_stream.Topic(1006), nullptr);

    // A null stream stands for a file that could not be opened, and the name given with it goes
    // into the message.
    const HelpFile none(nullptr, "нет.hlp");
    EXPECT_FALSE(none.status());
    EXPECT_FALSE(none.opened());
    EXPECT_EQ(none.message(), "Невозможно открыть файл помощи нет.hlp");

    // The text is good, but the stream has already failed when it is handed over, so it counts as
    // not opened.
    auto failed = std::make_unique<std::istringstream>(kGood);
    failed->setstate(std::ios::failbit);
    const HelpFile broken(std::move(failed), "x");
    EXPECT_FALSE(broken.status());
    EXPECT_FALSE(broken.opened());
}

std::vector<std::string> Texts(const WrappedTopic& w) {
    std::vector<std::string> out;
    for (const auto& l : w.lines) out.push_back(l.text);
    return out;
}

// With 10 columns, "Слова идут" fits exactly and "через пробелы" (13) does not. A word wider than
// the line is cut: "переносятся." has 12 characters and gives 10 and 2. The title is wrapped in
// the same way and followed by an empty line.
TEST(HelpWrap, BreaksAtBlanksAndKeepsCrossReferencePositions) {
    const HelpParse p = ParseHelp(
        ".topic 1 Заголовок темы\n"
        "Слова {идут через пробелы:2} и переносятся.\n"
        "\n"
        "Оченьдлинноеслово\n"
        ".topic 2 Т\n");
    ASSERT_TRUE(p.ok());
    const WrappedTopic w = WrapTopic(p.document.topics[0], 10);
    EXPECT_EQ(Texts(w),
              (std::vector<std::string>{"Заголовок", "темы", "", "Слова идут", "через", "пробелы и",
                                        "переносятс", "я.", "", "Оченьдлинн", "оеслово"}));
    // The reference is spread over three lines but stays one target; each of those lines has its
    // own span, in columns and without the blank at the break.
    EXPECT_EQ(w.targets, std::vector<std::uint16_t>{2});
    // "идут" is at columns 6..9 of its line, "через" and "пробелы" fill the next two lines.
    ASSERT_EQ(w.lines[3].spans.size(), 1u);
    EXPECT_EQ(w.lines[3].spans[0].begin, 6);
    EXPECT_EQ(w.lines[3].spans[0].end, 10);
    EXPECT_EQ(w.lines[3].spans[0].ref, 0);
    ASSERT_EQ(w.lines[4].spans.size(), 1u);
    EXPECT_EQ(w.lines[4].spans[0].begin, 0);
    EXPECT_EQ(w.lines[4].spans[0].end, 5);
    ASSERT_EQ(w.lines[5].spans.size(), 1u);
    EXPECT_EQ(w.lines[5].spans[0].end, 7);
    EXPECT_TRUE(w.lines[6].spans.empty());
}

// A kept line (a row of a table) wider than the window goes on between words, under its last
// column; one whose last column starts past the middle goes on under its own start.
TEST(HelpWrap, KeptLinesWiderThanTheWindowBreakBetweenWords) {
    const HelpParse p = ParseHelp(
        ".topic 1 Т\n"
        "  Ко  коэффициент {заполнения:2} окна\n"
        "  Fн, Fк          диапазон частот\n"
        "  короткая строка\n"
        ".topic 2 У\n");
    ASSERT_TRUE(p.ok());
    const WrappedTopic w = WrapTopic(p.document.topics[0], 20);
    // In the first row the last column starts at 6, before the middle (10), so the rest is
    // indented by 6; "заполнения окна" would then end at 21 and is broken again. In the second it
    // starts at 18, so it moves under the row's own start at 2, and the blanks before it are
    // dropped. A single blank, as in "Fн, Fк", does not begin a column.
    EXPECT_EQ(Texts(w), (std::vector<std::string>{"Т", "", "  Ко  коэффициент", "      заполнения",
                                                  "      окна", "  Fн, Fк", "  диапазон частот",
                                                  "  короткая строка"}));
    // The cross-reference keeps its columns on its indented line.
    ASSERT_EQ(w.lines[3].spans.size(), 1u);
    EXPECT_EQ(w.lines[3].spans[0].begin, 6);
    EXPECT_EQ(w.lines[3].spans[0].end, 16);
}

// Each reference gets its own entry in targets, even when two lead to the same context: a and c
// both give 1. The ref of a span is an index into targets and goes on counting from block to
// block, so c, alone on its line, has 2.
TEST(HelpWrap, CrossReferencesAreNumberedInReadingOrderAcrossBlocks) {
    const HelpParse p = ParseHelp(".topic 1 T\n{a:1} {b:2}\n\n{c:1}\n.topic 2 U\n");
    ASSERT_TRUE(p.ok());
    const WrappedTopic w = WrapTopic(p.document.topics[0], 40);
    EXPECT_EQ(w.targets, (std::vector<std::uint16_t>{1, 2, 1}));
    ASSERT_EQ(w.lines.size(), 5u);
    ASSERT_EQ(w.lines[2].spans.size(), 2u);
    EXPECT_EQ(w.lines[2].spans[1].ref, 1);
    EXPECT_EQ(w.lines[2].spans[1].begin, 2);
    ASSERT_EQ(w.lines[4].spans.size(), 1u);
    EXPECT_EQ(w.lines[4].spans[0].ref, 2);
}

}  // namespace
}  // namespace tui
