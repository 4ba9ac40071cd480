// The reference tables' reader: what it reads from a CSV file (quotes, comments, optional and
// ignored columns, line ends) and what it refuses, naming the file, the line and the column.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/reference_table.h"

namespace {

namespace fs = std::filesystem;
using trafo::ReferenceColumn;
using trafo::ReferenceTable;
using trafo::Status;
using Kind = ReferenceColumn::Kind;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// name (text), od_mm (positive), shift (any number, may be empty), b_mm (optional column).
const ReferenceColumn kColumns[] = {
    {"name", Kind::text},
    {"od_mm", Kind::positive},
    {"shift", Kind::number, true, false},
    {"b_mm", Kind::positive, false, false},
};

// Row and column arguments count from 0, and a column is its index in kColumns, not its place in
// the file: shift is column 2 here though it is the fourth cell of a line. line() counts the
// file's lines from 1.
TEST(ReferenceTable, ReadsCellsQuotesCommentsAndLineEnds) {
    const std::string bytes =
        "\xEF\xBB\xBF# a comment before the header\r\n"
        "name, od_mm ,note,shift,source\r\n"
        "\r\n"
        "\"T 2,5/1\",2.5,\"said \"\"so\"\"\",-1e-3,a\r\n"
        "   # an indented comment\n"
        "Кольцо 10 , +10 ,,,\"b, c\"\r"
        "last,1E2,x,0,\"\"";
    ReferenceTable t;
    const Status st = trafo::parse_reference_table(bytes, "t.csv", kColumns, t);
    ASSERT_TRUE(st.ok()) << st.message();
    ASSERT_EQ(t.rows(), 3u);
    EXPECT_EQ(t.name(), "t.csv");
    EXPECT_FALSE(t.has_column(3));
    EXPECT_TRUE(t.has_column(2));

    EXPECT_EQ(t.text(0, 0), "T 2,5/1");
    EXPECT_EQ(t.number(0, 1), 2.5);
    EXPECT_EQ(t.number(0, 2), -1e-3);
    EXPECT_EQ(t.line(0), 4);

    // Blanks around an unquoted cell are dropped, and a leading plus is taken as part of the
    // number.
    EXPECT_EQ(t.text(1, 0), "Кольцо 10");
    EXPECT_EQ(t.number(1, 1), 10);
    // An empty cell in shift reads as 0, so filled() is what tells it from a written 0.
    EXPECT_FALSE(t.filled(1, 2));
    EXPECT_EQ(t.number(1, 2), 0);
    EXPECT_FALSE(t.filled(1, 3));
    EXPECT_EQ(t.line(1), 6);

    EXPECT_EQ(t.number(2, 1), 100);
    EXPECT_EQ(t.line(2), 7);

    EXPECT_EQ(t.refuse(2, 1, "reason").message(),
              "В файле «t.csv» в строке 7, столбец 2 (od_mm): reason");
}

TEST(ReferenceTable, RefusesABadFileWholeNamingLineAndColumn) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"not a number", "name,od_mm,shift\na,1,0\nb,1.5x,0\n",
         "В файле «t.csv» в строке 3, столбец 2 (od_mm): «1.5x» — не число."},
        {"a comma for the point", "name,od_mm,shift\nb,\"1,5\",0\n",
         "В файле «t.csv» в строке 2, столбец 2 (od_mm): «1,5» — не число."},
        {"zero where positive", "name,shift,od_mm\nb,0,0\n",
         "В файле «t.csv» в строке 2, столбец 3 (od_mm): «0» — не больше 0."},
        {"negative where positive", "name,od_mm,shift\nb,-2,0\n",
         "В файле «t.csv» в строке 2, столбец 2 (od_mm): «-2» — не больше 0."},
        {"not finite", "name,od_mm,shift\nb,inf,0\n",
         "В файле «t.csv» в строке 2, столбец 2 (od_mm): «inf» — не число."},
        {"two signs", "name,od_mm,shift\nb,1,+-1\n",
         "В файле «t.csv» в строке 2, столбец 3 (shift): «+-1» — не число."},
        {"empty required cell", "name,od_mm,shift\n ,1,0\n",
         "В файле «t.csv» в строке 2, столбец 1 (name): ячейка пуста."},
        {"not a number in an optional column", "name,od_mm,shift,b_mm\nb,1,0,x\n",
         "В файле «t.csv» в строке 2, столбец 4 (b_mm): «x» — не число."},
        {"missing column", "name,shift\nb,0\n",
         "В файле «t.csv» в строке 1 в заголовке нет столбца «od_mm»."},
        {"column twice", "# c\nname,od_mm,name,shift\n",
         "В файле «t.csv» в строке 2 заголовок дважды называет столбец «name»."},
        {"too few cells", "name,od_mm,shift\nb,1\n",
         "В файле «t.csv» в строке 2 число ячеек 2, а в заголовке 3."},
        {"too many cells", "name,od_mm,shift\nb,1,0,\n",
         "В файле «t.csv» в строке 2 число ячеек 4, а в заголовке 3."},
        {"unclosed quote", "name,od_mm,shift\n\"b,1,0\n",
         "В файле «t.csv» в строке 2 ячейка в кавычках не закрыта или после закрывающей кавычки "
         "стоит текст."},
        {"text after a quote", "name,od_mm,shift\n\"b\"x,1,0\n",
         "В файле «t.csv» в строке 2 ячейка в кавычках не закрыта или после закрывающей кавычки "
         "стоит текст."},
        {"no header", "# only a comment\n\n", "В файле «t.csv» нет строки заголовка."},
        {"not UTF-8", "name,od_mm,shift\n\xC0\xC1,1,0\n",
         "Файл «t.csv» не является текстом UTF-8."},
    };
    for (const Case& c : cases) {
        ReferenceTable t;
        const ReferenceColumn keep[] = {{"k", Kind::text}};
        // Fills the table first, under columns of its own, so that a refused parse has something
        // it could damage.
        ASSERT_TRUE(trafo::parse_reference_table("k\nkept\n", "k.csv", keep, t).ok());
        const Status st = trafo::parse_reference_table(c.bytes, "t.csv", kColumns, t);
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_EQ(st.message(), c.message) << c.what;
        // Nothing of a refused file is kept.
        EXPECT_EQ(t.name(), "k.csv") << c.what;
        ASSERT_EQ(t.rows(), 1u) << c.what;
        EXPECT_EQ(t.text(0, 0), "kept") << c.what;
    }
}

TEST(ReferenceTable, ReadsAFileAndRefusesWhatIsNotARegularOne) {
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("trafo_reftable_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "cores.csv").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << "name,od_mm,shift\nb,4,1\n";
    ReferenceTable t;
    Status st = trafo::read_reference_table(file, kColumns, t);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(t.number(0, 1), 4);
    EXPECT_EQ(t.name(), file);

    st = trafo::read_reference_table((dir / "missing.csv").string(), kColumns, t);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "нет такого файла или папки")) << st.message();
    st = trafo::read_reference_table(dir.string(), kColumns, t);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "это папка, а не обычный файл")) << st.message();
    // Opening a FIFO for reading normally blocks until some process opens it for writing. None
    // does here, so a reader that opened the path that way before looking at its type would hang
    // the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0644), 0);
    st = trafo::read_reference_table((dir / "fifo.csv").string(), kColumns, t);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "это канал, а не обычный файл")) << st.message();
    EXPECT_EQ(t.name(), file);
    fs::remove_all(dir);
}

}  // namespace
