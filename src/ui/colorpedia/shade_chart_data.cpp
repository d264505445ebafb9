#include "ui/colorpedia/shade_chart_data.h"

#include "platform/system_colours.h"

#include <algorithm>

namespace korvell {

namespace {

// Swatch values are taken from published lists of named colours: the CSS Color Module named
// colours (which extend the X11 names) where a name exists there, X11 rgb.txt next, and the
// color-name-list collection (version 14.29, MIT licence) for the rest. A name that no list
// carries takes the listed entry named after it most closely; the entry is noted beside it.

// red
constexpr ShadeSwatch kRedSwatches[] = {
    {"Carnelian", 0x001B1BB3},       // #B31B1B color-name-list "Carnelian"
    {"Cerise", 0x004E13AD},          // #AD134E color-name-list "Cerise"
    {"Chestnut", 0x00022874},        // #742802 color-name-list "Chestnut"
    {"Coral red", 0x004040FF},       // #FF4040 color-name-list "Red Coral"
    {"Crimson", 0x003C14DC},         // #DC143C CSS crimson
    {"Maroon", 0x00000080},          // #800000 CSS maroon
    {"Mauve taupe", 0x006D5F91},     // #915F6D color-name-list "Mauve Taupe"
    {"Orange-red", 0x000045FF},      // #FF4500 CSS orangered
    {"Persian red", 0x003333CC},     // #CC3333 color-name-list "Persian Red"
    {"Pink", 0x00CBC0FF},            // #FFC0CB CSS pink
    {"Ruby", 0x004701CA},            // #CA0147 color-name-list "Ruby"
    {"Rust", 0x00093CA8},            // #A83C09 color-name-list "Rust"
    {"Puce", 0x009988CC},            // #CC8899 color-name-list "Puce"
    {"Sangria", 0x006645B1},         // #B14566 color-name-list "Sangria"
    {"Scarlet", 0x000024FF},         // #FF2400 color-name-list "Scarlet"
    {"Alizarin", 0x003626E3},        // #E32636 color-name-list "Alizarin"
    {"Amaranth", 0x00AD6EE8},        // #E86EAD color-name-list "Amaranth"
    {"Burgundy", 0x00200090},        // #900020 color-name-list "Burgundy"
    {"Cardinal", 0x003A1EC4},        // #C41E3A color-name-list "Cardinal"
    {"Carmine", 0x003600D6},         // #D60036 color-name-list "Carmine"
    {"Dark pink", 0x006B41CB},       // #CB416B color-name-list "Dark Pink"
    {"Falu red", 0x00181880},        // #801818 color-name-list "Falu Red"
    {"Fire engine red", 0x000200FE}, // #FE0002 color-name-list "Fire Engine"
    {"Fuchsia", 0x00FF00FF},         // #FF00FF CSS fuchsia
    {"Magenta", 0x00FF00FF},         // #FF00FF CSS magenta
    {"Persimmon", 0x00349BE5},       // #E59B34 color-name-list "Persimmon"
    {"Red", 0x000000FF},             // #FF0000 CSS red
    {"Red-violet", 0x0068019E},      // #9E0168 color-name-list "Red Violet"
    {"Rose", 0x007F00FF},            // #FF007F color-name-list "Rose"
    {"Rose madder", 0x003636E3},     // #E33636 color-name-list "Rose Madder"
    {"Terra cotta", 0x004368CB},     // #CB6843 color-name-list "Terracotta"
    {"Venetian red", 0x001508C8},    // #C80815 color-name-list "Venetian Red"
    {"Vermilion", 0x000C32F4},       // #F4320C color-name-list "Vermilion"
};
// Orange
constexpr ShadeSwatch kOrangeSwatches[] = {
    {"Brown", 0x002A2AA5},                // #A52A2A CSS brown
    {"Burnt orange", 0x000055CC},         // #CC5500 color-name-list "Burnt Orange"
    {"Dark salmon", 0x007A96E9},          // #E9967A CSS darksalmon
    {"ECE/SAE Amber", 0x00007EFF},        // #FF7E00 color-name-list "Shade of Amber"
    {"Gamboge", 0x000F9BE4},              // #E49B0F color-name-list "Gamboge"
    {"Orange peel", 0x0000A0FF},          // #FFA000 color-name-list "Orange Peel"
    {"Peach", 0x007CB0FF},                // #FFB07C color-name-list "Peach"
    {"Peach-orange", 0x0099CCFF},         // #FFCC99 color-name-list "Peach Orange"
    {"Peach-yellow", 0x00ADDFFA},         // #FADFAD color-name-list "Peach Yellow"
    {"Persimmon", 0x00349BE5},            // #E59B34 color-name-list "Persimmon"
    {"Salmon", 0x007280FA},               // #FA8072 CSS salmon
    {"Tangerine", 0x000093FF},            // #FF9300 color-name-list "Tangerine"
    {"Tenné (Tawny)", 0x000057CD},        // #CD5700 color-name-list "Tenné"
    {"Tomato", 0x004763FF},               // #FF6347 CSS tomato
    {"Vermilion", 0x000C32F4},            // #F4320C color-name-list "Vermilion"
    {"Amber", 0x0000BFFF},                // #FFBF00 color-name-list "Amber"
    {"Apricot", 0x006DB1FF},              // #FFB16D color-name-list "Apricot"
    {"Carrot orange", 0x002191ED},        // #ED9121 color-name-list "Carrot Orange"
    {"Champagne", 0x00ACD2E9},            // #E9D2AC color-name-list "Champagne"
    {"Coral", 0x00507FFF},                // #FF7F50 CSS coral
    {"International orange", 0x000C16BA}, // #BA160C color-name-list "International Orange"
    {"Mahogany", 0x000040C0},             // #C04000 color-name-list "Mahogany"
    {"Orange", 0x00007FFF},               // #FF7F00 color-name-list "Orange Juice"
    {"Orange (web)", 0x0000A5FF},         // #FFA500 CSS orange
    {"Orange-red", 0x000045FF},           // #FF4500 CSS orangered
    {"Pink-orange", 0x006690FF},          // #FF9066 color-name-list "Pink Orange"
    {"Portland Orange", 0x00365AFF},      // #FF5A36 color-name-list "Portland Orange"
    {"Pumpkin", 0x001875FF},              // #FF7518 color-name-list "Pumpkin"
    {"Rust", 0x00093CA8},                 // #A83C09 color-name-list "Rust"
    {"Safety orange", 0x000066FF},        // #FF6600 color-name-list "Safety Orange"
};
// Yellow
constexpr ShadeSwatch kYellowSwatches[] = {
    {"Amber", 0x0000BFFF},             // #FFBF00 color-name-list "Amber"
    {"Apricot", 0x006DB1FF},           // #FFB16D color-name-list "Apricot"
    {"Beige", 0x00DCF5F5},             // #F5F5DC CSS beige
    {"Buff", 0x0082DCF0},              // #F0DC82 color-name-list "Buff"
    {"Chartreuse yellow", 0x0000D0DA}, // #DAD000 color-name-list "Chartreuse Shot"
    {"Golden", 0x0003BFF5},            // #F5BF03 color-name-list "Golden"
    {"Goldenrod", 0x0020A5DA},         // #DAA520 CSS goldenrod
    {"Golden poppy", 0x0000C2FC},      // #FCC200 color-name-list "Golden Poppy"
    {"Golden yellow", 0x0000DFFF},     // #FFDF00 color-name-list "Golden Yellow"
    {"Green-yellow", 0x002FFFAD},      // #ADFF2F CSS greenyellow
    {"Metallic gold", 0x0037AFD4},     // #D4AF37 color-name-list "Metallic Gold"
    {"Mustard", 0x0001B3CE},           // #CEB301 color-name-list "Mustard"
    {"Navajo white", 0x00ADDEFF},      // #FFDEAD CSS navajowhite
    {"Old Gold", 0x003BB5CF},          // #CFB53B color-name-list "Old Gold"
    {"Olive", 0x00008080},             // #808000 CSS olive
    {"Cream", 0x00C2FFFF},             // #FFFFC2 color-name-list "Cream"
    {"Dark goldenrod", 0x000B86B8},    // #B8860B CSS darkgoldenrod
    {"Ecru", 0x0080B2C2},              // #C2B280 color-name-list "Ecru"
    {"Flax", 0x0082DCEE},              // #EEDC82 color-name-list "Flax"
    {"Gamboge", 0x000F9BE4},           // #E49B0F color-name-list "Gamboge"
    {"Khaki", 0x008CE6F0},             // #F0E68C CSS khaki
    {"Lemon", 0x0000F7FF},             // #FFF700 color-name-list "Lemon"
    {"Lemon chiffon", 0x00CDFAFF},     // #FFFACD CSS lemonchiffon
    {"Lime", 0x0000FF00},              // #00FF00 CSS lime
    {"Maize", 0x0054D0F4},             // #F4D054 color-name-list "Maize"
    {"Papaya whip", 0x00D5EFFF},       // #FFEFD5 CSS papayawhip
    {"Peach-yellow", 0x00ADDFFA},      // #FADFAD color-name-list "Peach Yellow"
    {"Pear", 0x0031E2D1},              // #D1E231 color-name-list "Pear"
    {"Saffron", 0x0030C4F4},           // #F4C430 color-name-list "Saffron"
    {"School bus yellow", 0x0000D8FF}, // #FFD800 color-name-list "School Bus"
    {"Selective yellow", 0x0000BAFF},  // #FFBA00 color-name-list "Selective Yellow"
    {"Tangerine yellow", 0x0001CDFE},  // #FECD01 color-name-list "Tangerine Yellow"
    {"Yellow", 0x0000FFFF},            // #FFFF00 CSS yellow
};
// green
constexpr ShadeSwatch kGreenSwatches[] = {
    {"Army green", 0x0020534B},           // #4B5320 color-name-list "Army Green"
    {"Asparagus", 0x0056AB77},            // #77AB56 color-name-list "Asparagus"
    {"Bright green", 0x0000FF66},         // #66FF00 color-name-list "Bright Green"
    {"British racing green", 0x000D4805}, // #05480D color-name-list "British Racing Green"
    {"Camouflage green", 0x0013614B},     // #4B6113 color-name-list "Camouflage Green"
    {"Forest green", 0x00228B22},         // #228B22 CSS forestgreen
    {"Gray-asparagus", 0x00455946},       // #465945 color-name-list "Grey Asparagus"
    {"Green", 0x00008000},                // #008000 CSS green
    {"Green-yellow", 0x002FFFAD},         // #ADFF2F CSS greenyellow
    {"Harlequin", 0x0000FF3F},            // #3FFF00 color-name-list "Harlequin"
    {"Lime", 0x0000FF00},                 // #00FF00 CSS lime
    {"Lime green", 0x0032CD32},           // #32CD32 CSS limegreen
    {"Moss green", 0x00467C5A},           // #5A7C46 color-name-list "Mossy Green"
    {"Myrtle", 0x001E4221},               // #21421E color-name-list "Myrtle"
    {"Office green", 0x000F8000},         // #00800F color-name-list "Office Green"
    {"Pine green", 0x001E480A},           // #0A481E color-name-list "Pine Green"
    {"Sea green", 0x00578B2E},            // #2E8B57 CSS seagreen
    {"Shamrock green", 0x007DA74E},       // #4EA77D color-name-list "Shamrock Green"
    {"Spring green", 0x007FFF00},         // #00FF7F CSS springgreen
    {"Spring bud", 0x0000FCA7},           // #A7FC00 color-name-list "Spring Bud"
    {"Celadon", 0x00AFE1AC},              // #ACE1AF color-name-list "Celadon"
    {"Chartreuse", 0x0000FF7F},           // #7FFF00 CSS chartreuse
    {"Yellow-green", 0x0032CD9A},         // #9ACD32 CSS yellowgreen
    {"Emerald", 0x001E8F02},              // #028F1E color-name-list "Emerald"
    {"Fern green", 0x00549B00},           // #009B54 color-name-list "Fern Green"
    {"Hunter green", 0x0008400B},         // #0B4008 color-name-list "Hunter Green"
    {"Islamic green", 0x00009900},        // #009900 color-name-list "Islamic Green"
    {"Jade", 0x006BA800},                 // #00A86B color-name-list "Jade"
    {"Jungle green", 0x00438204},         // #048243 color-name-list "Jungle Green"
    {"Kelly green", 0x005E9C33},          // #339C5E color-name-list "Kelly Green"
    {"Olive", 0x00008080},                // #808000 CSS olive
    {"Olive drab", 0x00238E6B},           // #6B8E23 CSS olivedrab
    {"Pear", 0x0031E2D1},                 // #D1E231 color-name-list "Pear"
    {"Persian green", 0x0093A600},        // #00A693 color-name-list "Persian Green"
    {"Pigment green", 0x0050A500},        // #00A550 color-name-list "Green Pigment"
    {"Tea green", 0x008FB6B5},            // #B5B68F color-name-list "Green Tea"
    {"Viridian", 0x0067911E},             // #1E9167 color-name-list "Viridian"
    {"Variations of green", 0x00006400},  // #006400 CSS darkgreen
};
// Cyan
constexpr ShadeSwatch kCyanSwatches[] = {
    {"Alice blue", 0x00FFF8F0},     // #F0F8FF CSS aliceblue
    {"Aqua", 0x00FFFF00},           // #00FFFF CSS aqua
    {"Aquamarine", 0x00D4FF7F},     // #7FFFD4 CSS aquamarine
    {"Baby blue", 0x00FECFA2},      // #A2CFFE color-name-list "Baby Blue"
    {"Bondi blue", 0x00B69500},     // #0095B6 color-name-list "Bondi Blue"
    {"Cerulean", 0x00EEAA55},       // #55AAEE color-name-list "Cerulean"
    {"Cyan", 0x00FFFF00},           // #00FFFF CSS cyan
    {"Electric blue", 0x00FFF97D},  // #7DF9FF color-name-list "Electric Blue"
    {"Pine green", 0x001E480A},     // #0A481E color-name-list "Pine Green"
    {"Robin egg blue", 0x00FDED6D}, // #6DEDFD color-name-list "Robin's Egg"
    {"Teal", 0x00808000},           // #008080 CSS teal
    {"Turquoise", 0x00D0E040},      // #40E0D0 CSS turquoise
    {"Viridian", 0x0067911E},       // #1E9167 color-name-list "Viridian"
};
// blue
constexpr ShadeSwatch kBlueSwatches[] = {
    {"Air Force blue", 0x00A88A5D},   // #5D8AA8 color-name-list "Air Force Blue"
    {"Alice blue", 0x00FFF8F0},       // #F0F8FF CSS aliceblue
    {"Azure", 0x00FFFFF0},            // #F0FFFF CSS azure
    {"Baby blue", 0x00FECFA2},        // #A2CFFE color-name-list "Baby Blue"
    {"Blue", 0x00FF0000},             // #0000FF CSS blue
    {"Cornflower blue", 0x00ED9564},  // #6495ED CSS cornflowerblue
    {"Cyan", 0x00FFFF00},             // #00FFFF CSS cyan
    {"Dark blue", 0x008B0000},        // #00008B CSS darkblue
    {"Denim", 0x00B64322},            // #2243B6 color-name-list "Denim"
    {"Dodger blue", 0x00FF901E},      // #1E90FF CSS dodgerblue
    {"Intl. Klein blue", 0x00A62F00}, // #002FA6 color-name-list "International Klein Blue"
    {"Light blue", 0x00E6D8AD},       // #ADD8E6 CSS lightblue
    {"Majorelle blue", 0x00DC5060},   // #6050DC color-name-list "Majorelle Blue"
    {"Maya blue", 0x00FBC273},        // #73C2FB color-name-list "Maya Blue"
    {"Midnight blue", 0x00701919},    // #191970 CSS midnightblue
    {"Royal blue", 0x00E16941},       // #4169E1 CSS royalblue
    {"Sapphire", 0x00BA520F},         // #0F52BA color-name-list "Sapphire"
    {"Sky blue", 0x00EBCE87},         // #87CEEB CSS skyblue
    {"Steel blue", 0x00B48246},       // #4682B4 CSS steelblue
    {"Ultramarine", 0x00DB0518},      // #1805DB color-name-list "Ultramarine"
    {"Brandeis blue", 0x00FF7000},    // #0070FF color-name-list "Brandeis Blue"
    {"Carolina blue", 0x00FEB88A},    // #8AB8FE color-name-list "Carolina Blue"
    {"Cerulean", 0x00EEAA55},         // #55AAEE color-name-list "Cerulean"
    {"Cobalt blue", 0x00A70A03},      // #030AA7 color-name-list "Cobalt"
    {"Columbia blue", 0x00FFDD9B},    // #9BDDFF color-name-list "Columbia Blue"
    {"Duke blue", 0x009C0000},        // #00009C color-name-list "Duke Blue"
    {"Egyptian blue", 0x00A63410},    // #1034A6 color-name-list "Egyptian Blue"
    {"Electric blue", 0x00FFF97D},    // #7DF9FF color-name-list "Electric Blue"
    {"Han blue", 0x00CF6C44},         // #446CCF color-name-list "Han Blue"
    {"Indigo", 0x0082004B},           // #4B0082 CSS indigo
    {"Navy blue", 0x00800000},        // #000080 X11 navyblue
    {"Periwinkle", 0x00FE828E},       // #8E82FE color-name-list "Periwinkle"
    {"Persian blue", 0x00BB391C},     // #1C39BB color-name-list "Persian Blue"
    {"Powder blue", 0x00E6E0B0},      // #B0E0E6 CSS powderblue
    {"Prussian blue", 0x00663300},    // #003366 color-name-list "Prussian Blue"
    {"Yale blue", 0x00924D0F},        // #0F4D92 color-name-list "Yale Blue"
};
// Voliet: the violet family. "Voliet" is the layout's own spelling of the window's name, its
// caption ("Colorpedia: Voliet Shades") and its link ("View Voliet Color Shades"), and is kept
// as it stands; the chart's heading alone reads "Violet".
constexpr ShadeSwatch kVolietSwatches[] = {
    {"Amethyst", 0x00CC6699},          // #9966CC color-name-list "Amethyst"
    {"Byzantium", 0x00632970},         // #702963 color-name-list "Byzantium"
    {"Eggplant", 0x00410543},          // #430541 color-name-list "Eggplant"
    {"Fuchsia", 0x00FF00FF},           // #FF00FF CSS fuchsia
    {"Han purple", 0x00FA1852},        // #5218FA color-name-list "Han Purple"
    {"Mauve", 0x00FFB0E0},             // #E0B0FF color-name-list "Mauve"
    {"Periwinkle", 0x00FE828E},        // #8E82FE color-name-list "Periwinkle"
    {"Persian indigo", 0x007A1232},    // #32127A color-name-list "Persian Indigo"
    {"Purple", 0x00800080},            // #800080 CSS purple
    {"Thistle", 0x00D8BFD8},           // #D8BFD8 CSS thistle
    {"Heliotrope", 0x00F54FD9},        // #D94FF5 color-name-list "Heliotrope"
    {"Indigo", 0x0082004B},            // #4B0082 CSS indigo
    {"Lavender (floral)", 0x00DC7EB5}, // #B57EDC color-name-list "Lavender Blossom"
    {"Lavender", 0x00FAE6E6},          // #E6E6FA CSS lavender
    {"Lilac", 0x00FDA2CE},             // #CEA2FD color-name-list "Lilac"
    {"Violet", 0x00EE82EE},            // #EE82EE CSS violet
    {"Wisteria", 0x00C27DA8},          // #A87DC2 color-name-list "Wisteria"
};
// Pink
constexpr ShadeSwatch kPinkSwatches[] = {
    {"Amaranth", 0x00AD6EE8},            // #E86EAD color-name-list "Amaranth"
    {"Amaranth pink", 0x00BB9CF1},       // #F19CBB color-name-list "Amaranth Pink"
    {"Brink pink", 0x007F60FB},          // #FB607F color-name-list "Brink Pink"
    {"Carmine pink", 0x00424CEB},        // #EB4C42 color-name-list "Carmine Pink"
    {"Carnation pink", 0x009E7AED},      // #ED7A9E color-name-list "Pink Carnation"
    {"Deep carmine pink", 0x008F5BE3},   // #E35B8F color-name-list "Carmine Rose"
    {"Deep pink", 0x009314FF},           // #FF1493 CSS deeppink
    {"French rose", 0x008A4AF6},         // #F64A8A color-name-list "French Rose"
    {"Fuchsia", 0x00FF00FF},             // #FF00FF CSS fuchsia
    {"Fuchsia pink", 0x00FF77FF},        // #FF77FF color-name-list "Fuchsia Pink"
    {"Light pink", 0x00C1B6FF},          // #FFB6C1 CSS lightpink
    {"Light thulian pink", 0x00AC8FE6},  // #E68FAC color-name-list "Charm Pink"
    {"Magenta", 0x00FF00FF},             // #FF00FF CSS magenta
    {"Mountbatten pink", 0x008D7A99},    // #997A8D color-name-list "Mountbatten Pink"
    {"Persian pink", 0x00BE7FF7},        // #F77FBE color-name-list "Persian Pink"
    {"Salmon pink", 0x00A491FF},         // #FF91A4 color-name-list "Salmon Pink"
    {"Shocking pink", 0x00A202FE},       // #FE02A2 color-name-list "Shocking Pink"
    {"Tea rose", 0x00C283F8},            // #F883C2 color-name-list "Tea Rose"
    {"Thulian pink", 0x00A16FDF},        // #DF6FA1 color-name-list "Thulian Pink"
    {"Ultra pink", 0x00FF6FF0},          // #F06FFF color-name-list "Ultra Pink"
    {"Cerise", 0x004E13AD},              // #AD134E color-name-list "Cerise"
    {"Cerise pink", 0x00833BEC},         // #EC3B83 color-name-list "Cerise Pink"
    {"Cherry blossom pink", 0x00C5B7FF}, // #FFB7C5 color-name-list "Cherry Blossom Pink"
    {"Coral pink", 0x007983F8},          // #F88379 color-name-list "Coral Pink"
    {"Dark pink", 0x006B41CB},           // #CB416B color-name-list "Dark Pink"
    {"Hollywood Cerise", 0x00A000F4},    // #F400A0 color-name-list "Hollywood Cerise"
    {"Hot magenta", 0x00CC00FF},         // #FF00CC color-name-list "Hot Magenta"
    {"Hot pink", 0x00B469FF},            // #FF69B4 CSS hotpink
    {"Lavender pink", 0x00CAAFD9},       // #D9AFCA color-name-list "Pink Lavender"
    {"Lavender rose", 0x00E3A0FB},       // #FBA0E3 color-name-list "Lavender Rose"
    {"Persian rose", 0x00A228FE},        // #FE28A2 color-name-list "Persian Rose"
    {"Pink", 0x00CBC0FF},                // #FFC0CB CSS pink
    {"Puce", 0x009988CC},                // #CC8899 color-name-list "Puce"
    {"Rose", 0x007F00FF},                // #FF007F color-name-list "Rose"
    {"Rose pink", 0x00CC66FF},           // #FF66CC color-name-list "Rose Pink"
};
// Brown
constexpr ShadeSwatch kBrownSwatches[] = {
    {"Auburn", 0x002C2F71},       // #712F2C color-name-list "Auburn"
    {"Beige", 0x00DCF5F5},        // #F5F5DC CSS beige
    {"Bistre", 0x001F2B3D},       // #3D2B1F color-name-list "Bistre"
    {"Bole", 0x003B4479},         // #79443B color-name-list "Bole"
    {"Bronze", 0x000079A8},       // #A87900 color-name-list "Bronze"
    {"Chocolate", 0x001E69D2},    // #D2691E CSS chocolate
    {"Copper", 0x003373B8},       // #B87333 color-name-list "Copper"
    {"Cordovan", 0x00453F89},     // #893F45 color-name-list "Cordovan"
    {"Desert sand", 0x00AFC9ED},  // #EDC9AF color-name-list "Desert Sand"
    {"Ecru", 0x0080B2C2},         // #C2B280 color-name-list "Ecru"
    {"Wheat", 0x00B3DEF5},        // #F5DEB3 CSS wheat
    {"Russet", 0x001B4680},       // #80461B color-name-list "Russet"
    {"Rust", 0x00093CA8},         // #A83C09 color-name-list "Rust"
    {"Sandy brown", 0x0060A4F4},  // #F4A460 CSS sandybrown
    {"Seal brown", 0x00141432},   // #321414 color-name-list "Seal Brown"
    {"Brown", 0x002A2AA5},        // #A52A2A CSS brown
    {"Buff", 0x0082DCF0},         // #F0DC82 color-name-list "Buff"
    {"Raw umber", 0x00095EA7},    // #A75E09 color-name-list "Raw Umber"
    {"Burnt sienna", 0x000034A9}, // #A93400 color-name-list "Burnt Sienna"
    {"Burnt umber", 0x0024338A},  // #8A3324 color-name-list "Burnt Umber"
    {"Fallow", 0x00519AC1},       // #C19A51 color-name-list "Fallow"
    {"Khaki", 0x008CE6F0},        // #F0E68C CSS khaki
    {"Liver", 0x00464A65},        // #654A46 color-name-list "Liver"
    {"Mahogany", 0x000040C0},     // #C04000 color-name-list "Mahogany"
    {"Ochre", 0x002277CC},        // #CC7722 color-name-list "Ochre"
    {"Sepia", 0x00144270},        // #704214 color-name-list "Sepia"
    {"Sienna", 0x002D52A0},       // #A0522D CSS sienna
    {"Tan", 0x008CB4D2},          // #D2B48C CSS tan
    {"Taupe", 0x0081A2B9},        // #B9A281 color-name-list "Taupe"
};
// Grey
constexpr ShadeSwatch kGreySwatches[] = {
    {"Gray", 0x00808080},         // #808080 CSS gray
    {"Arsenic", 0x004B443B},      // #3B444B color-name-list "Arsenic"
    {"Bistre", 0x001F2B3D},       // #3D2B1F color-name-list "Bistre"
    {"Black", 0x00000000},        // #000000 CSS black
    {"Charcoal", 0x00373834},     // #343837 color-name-list "Charcoal"
    {"Silver", 0x00C0C0C0},       // #C0C0C0 CSS silver
    {"Slate gray", 0x00908070},   // #708090 CSS slategray
    {"Taupe", 0x0081A2B9},        // #B9A281 color-name-list "Taupe"
    {"Purple taupe", 0x004D4050}, // #50404D color-name-list "Purple Taupe"
    {"Medium taupe", 0x00474C67}, // #674C47 color-name-list "Medium Taupe"
    {"Davy's gray", 0x00545553},  // #535554 color-name-list "Davy's Grey"
    {"Feldgrau", 0x00535D4D},     // #4D5D53 color-name-list "Feldgrau"
    {"Liver", 0x00464A65},        // #654A46 color-name-list "Liver"
    {"Payne's gray", 0x00786853}, // #536878 color-name-list "Payne's Grey"
    {"Seal brown", 0x00141432},   // #321414 color-name-list "Seal Brown"
    {"Taupe gray", 0x0089858B},   // #8B8589 color-name-list "Taupe Grey"
    {"Pale taupe", 0x007E98BC},   // #BC987E color-name-list "Pale Taupe"
    {"Rose Quartz", 0x00C1CAF7},  // #F7CAC1 color-name-list "Rose Quartz"
    {"White", 0x00FFFFFF},        // #FFFFFF CSS white
    {"Xanadu", 0x00788673},       // #738678 color-name-list "Xanadu"
};
// White
constexpr ShadeSwatch kWhiteSwatches[] = {
    {"Cosmic latte", 0x00E7F8FF}, // #FFF8E7 color-name-list "Cosmic Latte"
    {"Cream", 0x00C2FFFF},        // #FFFFC2 color-name-list "Cream"
    {"Ivory", 0x00F0FFFF},        // #FFFFF0 CSS ivory
    {"Old lace", 0x00E6F5FD},     // #FDF5E6 CSS oldlace
    {"Seashell", 0x00EEF5FF},     // #FFF5EE CSS seashell
    {"White", 0x00FFFFFF},        // #FFFFFF CSS white
    {"Magnolia", 0x00E4F9FF},     // #FFF9E4 color-name-list "Magnolia"
};

// The paragraphs under the charts.
constexpr std::string_view kRedInformation =
    "Red is the color at the long-wavelength end of visible light, from about 620 to 750 "
    "nanometres, and one of the three additive primaries of screens. Its pigments were among "
    "the first people made, from red ochre, cinnabar, madder root and cochineal insects. "
    "Source: Korvell Color Picker notes; swatch values from the CSS and X11 named colors and "
    "the color-name-list collection.";
constexpr std::string_view kOrangeInformation =
    "Orange lies between red and yellow in the spectrum, at about 585 to 620 nanometres, and "
    "takes its name from the fruit. Its warm, bright shades serve for safety equipment and "
    "signal lamps, while darker ones such as rust and mahogany come near brown. Source: "
    "Korvell Color Picker notes; swatch values from the CSS and X11 named colors and the "
    "color-name-list collection.";
constexpr std::string_view kYellowInformation =
    "Yellow is the color of light at about 570 to 585 nanometres; on a screen it is mixed "
    "from full red and full green. It is the brightest hue to the eye, which is why it marks "
    "school buses, road signs and warnings. Pale yellows such as cream and lemon chiffon "
    "border on white, and dark ones such as olive and goldenrod on green and brown. Source: "
    "Korvell Color Picker notes; swatch values from the CSS and X11 named colors and the "
    "color-name-list collection.";
constexpr std::string_view kGreenInformation =
    "Green lies between cyan and yellow in the spectrum, at about 495 to 570 nanometres, "
    "where the eye is most sensitive; it is the second additive primary of screens. "
    "Chlorophyll makes it the color of plants, and many of its names come from leaves, gems "
    "and racing liveries. The last swatch shows one more variation of the family. Source: "
    "Korvell Color Picker notes; swatch values from the CSS and X11 named colors and the "
    "color-name-list collection.";
constexpr std::string_view kCyanInformation =
    "Cyan is the color of light at about 490 to 520 nanometres, between green and blue; on a "
    "screen it is mixed from full green and full blue, and in print it is one of the process "
    "inks of CMYK. Its shades run from pale aquamarine to deep teal. Source: Korvell Color "
    "Picker notes; swatch values from the CSS and X11 named colors and the color-name-list "
    "collection.";
constexpr std::string_view kBlueInformation =
    "Blue is the color of light at about 450 to 495 nanometres and the third additive "
    "primary of screens. The sky and the sea owe it to the scattering and absorption of "
    "light; its pigments, from lapis ultramarine to Prussian and cobalt blue, were long "
    "precious. Source: Korvell Color Picker notes; swatch values from the CSS and X11 named "
    "colors and the color-name-list collection.";
constexpr std::string_view kVolietInformation =
    "Violet is the color at the short-wavelength end of visible light, at about 380 to 450 "
    "nanometres. Screens cannot show spectral violet and imitate it with blue and some red, "
    "the purples, which were the dye of emperors when Tyrian purple was made from sea snails. "
    "Source: Korvell Color Picker notes; swatch values from the CSS and X11 named colors and "
    "the color-name-list collection.";
constexpr std::string_view kPinkInformation =
    "Pink is a pale or bright tint of red, made by mixing red with white or by adding blue "
    "towards magenta. It takes its name from the flower and ranges from soft cherry blossom "
    "to shocking and hot pinks. Source: Korvell Color Picker notes; swatch values from the "
    "CSS and X11 named colors and the color-name-list collection.";
constexpr std::string_view kBrownInformation =
    "Brown is not a color of the spectrum but a dark orange or red seen against brighter "
    "surroundings. Earth pigments such as umber, sienna and ochre give its classic shades, "
    "which name woods, leathers and soils. Source: Korvell Color Picker notes; swatch values "
    "from the CSS and X11 named colors and the color-name-list collection.";
constexpr std::string_view kGreyInformation =
    "Grey is any shade between black and white in which red, green and blue are nearly equal, "
    "so that it shows no hue. Many greys carry a trace of another color, as the taupes and "
    "slate grey do, and they are used for shadows, backgrounds and neutral designs. Source: "
    "Korvell Color Picker notes; swatch values from the CSS and X11 named colors and the "
    "color-name-list collection.";
constexpr std::string_view kWhiteInformation =
    "White is the color of light holding all visible wavelengths in equal measure; on a "
    "screen red, green and blue are all at 255. Off-whites such as ivory, cream and seashell "
    "add a little warmth. Source: Korvell Color Picker notes; swatch values from the CSS and "
    "X11 named colors and the color-name-list collection.";

constexpr ShadeFamily kFamilies[] = {
    {"red", "Colorpedia: Red Shades", "Label8", "View Red Color Shades", 16, 288, 0x000000FF, 453,
     541, 450, ShadeBackground::White, 5, "Pick A Red Color Shade", 0x000000FF, kRedSwatches,
     kRedInformation},
    {"Orange", "Colorpedia: Orange Shades", "Label1", "View Orange Color Shades", 16, 304,
     0x000080FF, 424, 541, 450, ShadeBackground::White, 5, "Pick An Orange Color Shade", 0x000080FF,
     kOrangeSwatches, kOrangeInformation},
    {"Yellow", "Colorpedia: Yellow Shades", "Label6", "View Yellow Color Shades", 320, 320,
     0x0000C0C0, 489, 541, 550, ShadeBackground::White, 5, "Pick A Yellow Color Shade", 0x0000C0C0,
     kYellowSwatches, kYellowInformation},
    {"green", "Colorpedia: Green Shades", "Label12", "View Green Color Shades", 168, 320,
     0x0000C000, 547, 541, 550, ShadeBackground::ButtonFace, 5, "Pick A Green Color Shade",
     0x0000C000, kGreenSwatches, kGreenInformation},
    {"Cyan", "Colorpedia: Cyan Shades", "Label14", "View Cyan Color Shades", 472, 304, 0x00C0C000,
     326, 541, 550, ShadeBackground::ButtonFace, 5, "Pick A Cyan Color Shade", 0x00C0C000,
     kCyanSwatches, kCyanInformation},
    {"blue", "Colorpedia: Blue Shades", "Label15", "View Blue Color Shades", 16, 320, 0x00FF0000,
     533, 541, 550, ShadeBackground::ButtonFace, 5, "Pick A Blue Color Shade", 0x00FF0000,
     kBlueSwatches, kBlueInformation},
    {"Voliet", "Colorpedia: Voliet Shades", "Label11", "View Voliet Color Shades", 320, 288,
     0x00C000C0, 386, 541, 550, ShadeBackground::White, 5, "Pick A Violet Shade", 0x00C000C0,
     kVolietSwatches, kVolietInformation},
    {"Pink", "Colorpedia: Pink Shades", "Label13", "View Pink Color Shades", 472, 288, 0x00FF00FF,
     456, 541, 450, ShadeBackground::White, 5, "Pick A Pink Color Shade", 0x00FF00FF, kPinkSwatches,
     kPinkInformation},
    {"Brown", "Colorpedia: Brown Shades", "Label7", "View Brown Color Shades", 320, 304, 0x00004080,
     411, 541, 450, ShadeBackground::ButtonFace, 5, "Pick A Brown Color Shade", 0x00004080,
     kBrownSwatches, kBrownInformation},
    {"Grey", "Colorpedia: Grey Shades", "Label9", "View Grey Color Shades", 168, 288, 0x00404040,
     413, 541, 550, ShadeBackground::White, 5, "Pick A Grey Color Shade", 0x00404040, kGreySwatches,
     kGreyInformation},
    {"White", "Colorpedia: White Shades", "Label10", "View White Color Shades", 168, 304,
     SystemColourReference(SysColour::ActiveBorder), 297, 541, 450, ShadeBackground::White, 3,
     "Pick A White Color Shade", 0x00A9A9A9, kWhiteSwatches, kWhiteInformation},
};

} // namespace

std::span<const ShadeFamily> ShadeFamilies() {
    return kFamilies;
}

const ShadeFamily* FindShadeFamily(std::string_view window) {
    const auto found = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                    [window](const ShadeFamily& f) { return f.window == window; });
    return found == std::end(kFamilies) ? nullptr : &*found;
}

} // namespace korvell
