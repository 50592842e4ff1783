/*
 * Holds the captions of the three picture menus as fixed tables and cuts them into columns. Each
 * table is built once, on the first call of pictureMenuTable, and kept for the rest of the
 * program, so callers may hold on to the returned reference. pictureMenuColumns then splits a
 * table's rows at its column starts, counting rows from 1 as the item tags do, so a caption's tag,
 * its place in the table and its column all follow from the order of the literals.
 */
#include "output/picture_menus.h"

namespace {

// Turns the UTF-8 literals into a list in the given order. A row's place in the list is its tag
// minus one, so reordering the literals renumbers the menu items.
QStringList texts(std::initializer_list<const char *> rows)
{
    QStringList list;
    for (const char *row : rows)
        list << QString::fromUtf8(row);
    return list;
}

// Fifty-six captions in issue order, cut into four columns of fourteen: rows 1 to 14, 15 to 28, 29
// to 42 and 43 to 56.
PictureMenuTable stateQuarters()
{
    return {texts({"Delaware 1999", "Pennsylvania 1999", "New Jersey 1999", "Georgia 1999", "Connecticut 1999",
                   "Massachusetts 2000", "Maryland 2000", "South Carolina 2000", "New Hampshire 2000",
                   "Virginia 2000", "New York 2001", "North Carolina 2001", "Rhode Island 2001", "Vermont 2001",
                   "Kentucky 2001", "Tennessee 2002", "Ohio 2002", "Louisiana 2002", "Indiana 2002",
                   "Mississippi 2002", "Illinois 2003", "Alabama 2003", "Maine 2003", "Missouri 2003",
                   "Arkansas 2003", "Michigan 2004", "Florida 2004", "Texas 2004", "Iowa 2004", "Wisconsin 2004",
                   "California 2005", "Minnesota 2005", "Oregon 2005", "Kansas 2005", "West Virginia 2005",
                   "Nevada 2006", "Nebraska 2006", "Colorado 2006", "North Dakota 2006", "South Dakota 2006",
                   "Montana 2007", "Washington 2007", "Idaho 2007", "Wyoming 2007", "Utah 2007", "Oklahoma 2008",
                   "New Mexico 2008", "Arizona 2008", "Alaska 2008", "Hawaii 2008", "D.C. 2009",
                   "Puerto Rico 2009", "Guam 2009", "American Samoa 2009", "Virgin Islands 2009",
                   "Mariana Islands 2009"}),
            {1, 15, 29, 43},
            25};
}

// The sites in order of issue; the two longest names are cut to fit.
PictureMenuTable beautifulQuarters()
{
    // Also fifty-six captions with the same column starts, so this table too gives four columns of
    // fourteen.
    return {texts({"Hot Springs 2010", "Yellowstone 2010", "Yosemite 2010", "Grand Canyon 2010", "Mount Hood 2010",
                   "Gettysburg 2011", "Glacier 2011", "Olympic 2011", "Vicksburg 2011", "Chickasaw 2011",
                   "El Yunque 2012", "Chaco Culture 2012", "Acadia 2012", "Hawaii Volcanoes 2012", "Denali 2012",
                   "White Mountain 2013", "Perry's Victory 2013", "Great Basin 2013", "Fort McHenry 2013",
                   "Mount Rushmore 2013", "Great Smoky Mountains 2014", "Shenandoah 2014", "Arches 2014",
                   "Great Sand Dunes 2014", "Everglades 2014", "Homestead 2015", "Kisatchie 2015",
                   "Blue Ridge Parkway 2015", "Bombay Hook 2015", "Saratoga 2015", "Shawnee 2016",
                   "Cumberland Gap 2016", "Harpers Ferry 2016", "Theodore Roosevelt 2016", "Fort Moultrie 2016",
                   "Effigy Mounds 2017", "Frederick Douglass 2017", "Ozark Riverways 2017", "Ellis Island 2017",
                   "George Rogers Clark 2017", "Pictured Rocks 2018", "Apostle Islands 2018", "Voyageurs 2018",
                   "Cumberland Island 2018", "Block Island 2018", "Lowell 2019", "American Memorial Park 2019",
                   "War in the Pacific 2019", "San Antonio Missions 2019", "Frank Church River 2019",
                   "Natl Park of American Samoa 2020", "Weir Farm 2020", "Salt River Bay 2020",
                   "Marsh-Billings-Rockefeller 2020", "Tallgrass Prairie 2020", "Tuskegee Airmen 2021"}),
            {1, 15, 29, 43},
            35};
}

PictureMenuTable presidentialDollars()
{
    // Thirty-eight captions, four for each year from 2007 to 2015 and two for 2016; the starts 1,
    // 17 and 33 give columns of 16, 16 and 6 captions.
    return {texts({"2007 George Washington (1789-1797)", "2007 John Adams (1797-1801)",
                   "2007 Thomas Jefferson (1801-1809)", "2007 James Madison (1809-1817)",
                   "2008 James Monroe (1817-1825)", "2008 John Quincy Adams (1825-1829)",
                   "2008 Andrew Jackson (1829-1837)", "2008 Martin Van Buren (1837-1841)",
                   "2009 William Henry Harrison (1841)", "2009 John Tyler (1841-1845)",
                   "2009 James K. Polk (1845-1849)", "2009 Zachary Taylor (1849-1850)",
                   "2010 Millard Fillmore (1850-1853)", "2010 Franklin Pierce (1853-1857)",
                   "2010 James Buchanan (1857-1861)", "2010 Abraham Lincoln (1861-1865)",
                   "2011 Andrew Johnson (1865-1869)", "2011 Ulysses S. Grant (1869-1877)",
                   "2011 Rutherford B. Hayes (1877-1881)", "2011 James Garfield (1881)",
                   "2012 Chester Arthur (1881-1885)", "2012 Grover Cleveland 1st (1885-1889)",
                   "2012 Benjamin Harrison (1889-1893)", "2012 Grover Cleveland 2nd (1893-1897)",
                   "2013 William McKinley (1897-1901)", "2013 Theodore Roosevelt (1901-1909)",
                   "2013 William Howard Taft (1909-1913)", "2013 Woodrow Wilson (1913-1921)",
                   "2014 Warren G. Harding (1921-1923)", "2014 Calvin Coolidge (1923-1929)",
                   "2014 Herbert Hoover (1929-1933)", "2014 Franklin D. Roosevelt (1933-1945)",
                   "2015 Harry S. Truman (1945-1953)", "2015 Dwight D. Eisenhower (1953-1961)",
                   "2015 John F. Kennedy (1961-1963)", "2015 Lyndon B. Johnson (1963-1969)",
                   "2016 Richard M. Nixon (1969-1974)", "2016 Gerald R. Ford (1974-1977)"}),
            {1, 17, 33},
            40};
}

} // namespace

// The tables are function-local statics, so each is built on the first call and the returned
// reference stays valid afterwards. PresidentialDollars leaves the switch by break, and a value
// outside the enumeration ends up there too, so the dollars table is the fallback for any other
// value.
const PictureMenuTable &pictureMenuTable(PictureMenu menu)
{
    static const PictureMenuTable states = stateQuarters();
    static const PictureMenuTable sites = beautifulQuarters();
    static const PictureMenuTable dollars = presidentialDollars();
    switch (menu) {
    case PictureMenu::StateQuarters: return states;
    case PictureMenu::BeautifulQuarters: return sites;
    case PictureMenu::PresidentialDollars: break;
    }
    return dollars;
}

// Walks the tags from 1 to the row count and opens a new column at each tag listed in
// columnStarts. The first row always opens a column even when 1 is not listed, so columns.last()
// always has a target, and a start beyond the row count opens nothing. An empty table gives no
// columns at all.
QList<QStringList> pictureMenuColumns(const PictureMenuTable &table)
{
    QList<QStringList> columns;
    for (int row = 1; row <= table.rows.size(); ++row) {
        if (columns.isEmpty() || table.columnStarts.contains(row))
            columns.append(QStringList());
        columns.last() << table.rows[row - 1];
    }
    return columns;
}
