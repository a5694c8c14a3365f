<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>LaserName</name>
    <message>
        <source>Zielony</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Czerwony</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Żółty</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Niebieski</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>zielony</source>
        <translation>green</translation>
    </message>
    <message>
        <source>czerwony</source>
        <translation>red</translation>
    </message>
    <message>
        <source>żółty</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>niebieski</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>zielonego</source>
        <translation>green</translation>
    </message>
    <message>
        <source>czerwonego</source>
        <translation>red</translation>
    </message>
    <message>
        <source>żółtego</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>niebieskiego</source>
        <translation>blue</translation>
    </message>
</context>
<context>
    <name>CheckText</name>
    <message>
        <source>Na planszy nie ma żadnego lasera.</source>
        <translation>There is no laser on the board.</translation>
    </message>
    <message>
        <source>%1 laser: kierunek %2 nie jest od 1 do 4.</source>
        <translation>%1 laser: direction %2 is not 1 to 4.</translation>
    </message>
    <message>
        <source>%1 laser na %2 strzela obok planszy.</source>
        <translation>%1 laser at %2 fires past the board.</translation>
    </message>
    <message>
        <source>%1 laser: jedna z wartości nie jest liczbą.</source>
        <translation>%1 laser: one of its values is not a number.</translation>
    </message>
    <message>
        <source>Limit luster nie jest liczbą.</source>
        <translation>A mirror limit is not a number.</translation>
    </message>
    <message>
        <source>%1 laser: do wyjścia %2 potrzeba parzystej liczby odbić, a jest %3.</source>
        <translation>%1 laser: exit %2 needs an even number of reflections, not %3.</translation>
    </message>
    <message>
        <source>%1 laser: do wyjścia %2 potrzeba nieparzystej liczby odbić, a jest %3.</source>
        <translation>%1 laser: exit %2 needs an odd number of reflections, not %3.</translation>
    </message>
    <message>
        <source>%1 laser: liczba odbić %2 jest ujemna.</source>
        <translation>%1 laser: reflection count %2 is negative.</translation>
    </message>
    <message>
        <source>Limit luster „/” jest ujemny (%1).</source>
        <translation>The limit of &apos;/&apos; mirrors is negative (%1).</translation>
    </message>
    <message>
        <source>Limit luster „\” jest ujemny (%1).</source>
        <translation>The limit of &apos;\&apos; mirrors is negative (%1).</translation>
    </message>
    <message>
        <source>Tryb gry %1 nie jest jednym z 1, 2, 3, 5–9.</source>
        <translation>Game mode %1 is not one of 1, 2, 3, 5–9.</translation>
    </message>
    <message>
        <source>%1 laser na %2 nie stoi tuż przy krawędzi planszy.</source>
        <translation>%1 laser at %2 is not beside an edge of the board.</translation>
    </message>
    <message>
        <source>%1 laser: wyjście %2 nie leży tuż przy krawędzi planszy.</source>
        <translation>%1 laser: exit %2 is not beside an edge of the board.</translation>
    </message>
    <message>
        <source>%1 laser: wyjście %2 jest polem samego lasera.</source>
        <translation>%1 laser: exit %2 is the laser&apos;s own field.</translation>
    </message>
    <message>
        <source>%1 i %2 laser stoją na jednym polu %3.</source>
        <translation>%1 and %2 lasers stand on one field %3.</translation>
    </message>
    <message>
        <source>Obiekt nr %1: typ %2 nie jest od 1 do 3.</source>
        <translation>Object %1: type %2 is not 1 to 3.</translation>
    </message>
    <message>
        <source>Obiekt nr %1 na %2 leży poza planszą.</source>
        <translation>Object %1 at %2 is off the board.</translation>
    </message>
    <message>
        <source>Obiekt nr %1 stoi na polu %2 lasera %3.</source>
        <translation>Object %1 stands on the %2 laser&apos;s field %3.</translation>
    </message>
    <message>
        <source>Obiekty nr %1 i %2 leżą na jednym polu %3.</source>
        <translation>Objects %1 and %2 lie on one field %3.</translation>
    </message>
    <message>
        <source>Tryb %1 nie zapisuje obiektów startowych (zaakceptowano: %2).</source>
        <translation>Mode %1 does not save start objects (%2 accepted).</translation>
    </message>
    <message>
        <source>Pola bez sektora: %1, pierwsze %2.</source>
        <translation>Fields without a sector: %1, the first %2.</translation>
    </message>
    <message>
        <source>Sektor %1 nie ma wolnego pola ani lustra startowego.</source>
        <translation>Sector %1 has no free field and no start mirror.</translation>
    </message>
</context>
<context>
    <name>BeamText</name>
    <message>
        <source>wychodzi %1</source>
        <translation>leaves %1</translation>
    </message>
    <message>
        <source>blok %1</source>
        <translation>blocked %1</translation>
    </message>
    <message>
        <source>pętla %1</source>
        <translation>loops %1</translation>
    </message>
    <message>
        <source>omija planszę</source>
        <translation>misses the board</translation>
    </message>
    <message>
        <source>brak promienia</source>
        <translation>no beam</translation>
    </message>
    <message>
        <source>odbicia %1/%2</source>
        <translation>reflections %1/%2</translation>
    </message>
    <message>
        <source>odbicia %1</source>
        <translation>reflections %1</translation>
    </message>
    <message>
        <source>spełniony</source>
        <translation>satisfied</translation>
    </message>
    <message>
        <source>niespełniony</source>
        <translation>not satisfied</translation>
    </message>
</context>
<context>
    <name>VerdictText</name>
    <message>
        <source>Rozwiązanie: brak (poziomu nie da się rozwiązać).</source>
        <translation>Solution: none (the level cannot be solved).</translation>
    </message>
    <message>
        <source>Rozwiązanie: jedyne.</source>
        <translation>Solution: unique.</translation>
    </message>
    <message>
        <source>Rozwiązania: kilka; różnią się na polach %1.</source>
        <translation>Solutions: several; they differ at %1.</translation>
    </message>
    <message>
        <source>Rozwiązanie: nie wiadomo (przekroczono limit szukania).</source>
        <translation>Solution: unknown (the search gave up).</translation>
    </message>
    <message>
        <source>%1 i jeszcze %2</source>
        <translation>%1 and %2 more</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>CR LF na końcu wiersza</source>
        <translation>CR LF at the end of the line</translation>
    </message>
    <message>
        <source>pustego wiersza</source>
        <translation>an empty line</translation>
    </message>
    <message>
        <source>rozmiaru planszy 2, 3 lub 4</source>
        <translation>the board size 2, 3 or 4</translation>
    </message>
    <message>
        <source>numeru sektora</source>
        <translation>a sector number</translation>
    </message>
    <message>
        <source>znacznika lasera 0 lub 1</source>
        <translation>a laser flag 0 or 1</translation>
    </message>
    <message>
        <source>kolumny lasera</source>
        <translation>the laser&apos;s column</translation>
    </message>
    <message>
        <source>wiersza lasera</source>
        <translation>the laser&apos;s row</translation>
    </message>
    <message>
        <source>kierunku lasera</source>
        <translation>the laser&apos;s direction</translation>
    </message>
    <message>
        <source>kolumny wyjścia</source>
        <translation>the exit&apos;s column</translation>
    </message>
    <message>
        <source>wiersza wyjścia</source>
        <translation>the exit&apos;s row</translation>
    </message>
    <message>
        <source>trybu gry</source>
        <translation>the game mode</translation>
    </message>
    <message>
        <source>liczby odbić</source>
        <translation>a reflection count</translation>
    </message>
    <message>
        <source>liczby luster &apos;/&apos;</source>
        <translation>the number of &apos;/&apos; mirrors</translation>
    </message>
    <message>
        <source>liczby luster &apos;\&apos;</source>
        <translation>the number of &apos;\&apos; mirrors</translation>
    </message>
    <message>
        <source>liczby obiektów od 0 do 10</source>
        <translation>an object count from 0 to 10</translation>
    </message>
    <message>
        <source>kolumny obiektu</source>
        <translation>an object&apos;s column</translation>
    </message>
    <message>
        <source>wiersza obiektu</source>
        <translation>an object&apos;s row</translation>
    </message>
    <message>
        <source>typu obiektu</source>
        <translation>an object&apos;s type</translation>
    </message>
    <message>
        <source>wiersz %1: oczekiwano %2</source>
        <translation>line %1: expected %2</translation>
    </message>
    <message>
        <source>, jest &apos;%1&apos;</source>
        <translation>, found &apos;%1&apos;</translation>
    </message>
    <message>
        <source>, a plik się skończył</source>
        <translation>, found the end of the file</translation>
    </message>
    <message>
        <source>nie ma takiego pliku ani folderu</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>brak uprawnień</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>system nie pozwala na tę operację</source>
        <translation>the system does not allow it</translation>
    </message>
    <message>
        <source>brak miejsca na dysku</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>dysk jest tylko do odczytu</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>to jest folder, nie plik</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>część ścieżki nie jest folderem</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>nie ma takiego urządzenia</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>dysk zgłosił błąd odczytu lub zapisu</source>
        <translation>the disk reported a read or write error</translation>
    </message>
    <message>
        <source>wyczerpany przydział miejsca na dysku</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>plik byłby za duży</source>
        <translation>the file would be too large</translation>
    </message>
    <message>
        <source>za dużo dowiązań symbolicznych w ścieżce</source>
        <translation>too many symbolic links in the path</translation>
    </message>
    <message>
        <source>nazwa pliku jest za długa</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>otwarto za dużo plików naraz</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>system odmówił (błąd nr %1)</source>
        <translation>the system refused (error %1)</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>plik jest większy niż jakikolwiek plik tego rodzaju</source>
        <translation>the file is larger than any file of its kind</translation>
    </message>
    <message>
        <source>to łącze do własnej kopii zapasowej, którą zastępuje każde uruchomienie</source>
        <translation>it is a link to its own backup, which every start replaces</translation>
    </message>
    <message>
        <source>plik byłby większy niż 64 MiB, a tak dużej mapy nie odczyta ani edytor, ani narzędzia</source>
        <translation>the file would be larger than 64 MiB, and neither the editor nor the tools read a map that large</translation>
    </message>
    <message>
        <source>plik okazał się krótszy, niż podał system (zmienił się w trakcie czytania albo dysk zawiódł)</source>
        <translation>the file turned out shorter than the system said (it changed while being read, or the disk failed)</translation>
    </message>
    <message>
        <source>nie można wczytać części programu &apos;%1&apos;</source>
        <translation>the part of the program &apos;%1&apos; cannot be loaded</translation>
    </message>
    <message>
        <source>plik nie zawiera żadnej mapy</source>
        <translation>the file holds no map</translation>
    </message>
</context>
<context>
    <name>GradeText</name>
    <message>
        <source>łatwy</source>
        <translation>easy</translation>
    </message>
    <message>
        <source>średni</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>trudny</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>ekspert</source>
        <translation>expert</translation>
    </message>
</context>
<context>
    <name>SettingsProblemText</name>
    <message>
        <source>rozmiar planszy musi wynosić 4, 6 lub 8</source>
        <translation>the board size must be 4, 6 or 8</translation>
    </message>
    <message>
        <source>tryb gry musi wynosić 1, 2, 3 lub od 5 do 9</source>
        <translation>the game mode must be 1, 2, 3 or 5 to 9</translation>
    </message>
    <message>
        <source>liczba laserów musi wynosić od 1 do 4</source>
        <translation>the number of lasers must be 1 to 4</translation>
    </message>
    <message>
        <source>liczba obiektów startowych musi wynosić od 0 do 10</source>
        <translation>the number of start objects must be 0 to 10</translation>
    </message>
</context>
<context>
    <name>Booklet</name>
    <message>
        <source>Plansza ma 4, 6 albo 8 pól na bok. Wokół niej biegnie pas pól, na których stoją lasery (strzałki) i ich wyjścia (kółka w kolorze lasera).</source>
        <translation>The board has 4, 6 or 8 fields a side. Around it runs a band of fields holding the lasers (arrows) and their exits (rings in the laser&apos;s colour).</translation>
    </message>
    <message>
        <source>Każdy laser wysyła promień w kierunku swojej strzałki. Promień biegnie prosto przez puste pola i nad polami innych laserów.</source>
        <translation>Each laser sends a beam the way its arrow points. The beam runs straight through empty fields and over the fields of other lasers.</translation>
    </message>
    <message>
        <source>Lustro &apos;/&apos; kieruje promień lecący w prawo w górę, lecący w górę w prawo, lecący w lewo w dół, a lecący w dół w lewo.</source>
        <translation>A &apos;/&apos; mirror turns a beam going right to go up, going up to go right, going left to go down, and going down to go left.</translation>
    </message>
    <message>
        <source>Lustro &apos;\&apos; kieruje promień lecący w prawo w dół, lecący w dół w prawo, lecący w lewo w górę, a lecący w górę w lewo. Lustra odbijają z obu stron, a promienie mogą się krzyżować.</source>
        <translation>A &apos;\&apos; mirror turns a beam going right to go down, going down to go right, going left to go up, and going up to go left. Mirrors reflect on both sides, and beams may cross.</translation>
    </message>
    <message>
        <source>Ciemny kwadrat to blok: zatrzymuje promień. Lustra i bloki narysowane na planszy już stoją: nie wolno ich ruszać ani stawiać niczego na ich polach.</source>
        <translation>A dark square is a block: it stops the beam. Mirrors and blocks drawn on the board are already there: do not move them or put anything on their fields.</translation>
    </message>
    <message>
        <source>Promień opuszcza planszę na pierwszym polu pasa, do którego dotrze. Laser jest spełniony, gdy jego promień wychodzi w jego kółku.</source>
        <translation>A beam leaves the board at the first field of the band it reaches. A laser is satisfied when its beam leaves at its ring.</translation>
    </message>
    <message>
        <source>Zadanie: postaw lustra &apos;/&apos; i &apos;\&apos; na wolnych polach planszy tak, aby każdy laser był spełniony.</source>
        <translation>Your task: put &apos;/&apos; and &apos;\&apos; mirrors on free fields of the board so that every laser is satisfied.</translation>
    </message>
    <message>
        <source>Gdy przy poziomie podano odbicia, promień każdego lasera musi odbić się od luster dokładnie tyle razy, ile podano przy jego kolorze.</source>
        <translation>Where a level gives reflections, each laser&apos;s beam must be reflected by mirrors exactly as many times as given beside its colour.</translation>
    </message>
    <message>
        <source>Gdy przy poziomie podano lustra, możesz postawić najwyżej tyle luster &apos;/&apos; i najwyżej tyle luster &apos;\&apos;, ile podano. Bez tej liczby luster może być dowolnie wiele.</source>
        <translation>Where a level gives mirrors, you may put at most that many &apos;/&apos; mirrors and at most that many &apos;\&apos; mirrors. Without these numbers any number of mirrors may be used.</translation>
    </message>
    <message>
        <source>Pola w jednym kolorze tworzą sektor (białe pola do żadnego nie należą). Gdy na pierwszej stronie podano regułę sektorów, liczą się w niej wszystkie lustra sektora, także narysowane.</source>
        <translation>Fields of one colour make a sector (white fields belong to none). Where the first page gives a sector rule, every mirror of a sector counts for it, those drawn too.</translation>
    </message>
    <message>
        <source>lustra: &apos;/&apos; najwyżej %1, &apos;\&apos; najwyżej %2</source>
        <translation>mirrors: &apos;/&apos; at most %1, &apos;\&apos; at most %2</translation>
    </message>
    <message>
        <source>odbicia: %1</source>
        <translation>reflections: %1</translation>
    </message>
    <message>
        <source>Zasady gry</source>
        <translation>Rules of play</translation>
    </message>
    <message>
        <source>Poziom %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Poziom %1: rozwiązanie</source>
        <translation>Level %1: solution</translation>
    </message>
    <message>
        <source>Poziomów: %1. Reguła sektorów: %2.</source>
        <translation>Levels: %1. Sector rule: %2.</translation>
    </message>
    <message>
        <source>Reguła sektorów: %1.</source>
        <translation>Sector rule: %1.</translation>
    </message>
    <message>
        <source>Poziomów: %1.</source>
        <translation>Levels: %1.</translation>
    </message>
    <message>
        <source>Poziom ma błędy: %1.</source>
        <translation>The level has errors: %1.</translation>
    </message>
</context>
<context>
    <name>SectorRule</name>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>najwyżej jedno lustro w sektorze</source>
        <translation>at most one mirror per sector</translation>
    </message>
    <message>
        <source>dokładnie jedno lustro w sektorze</source>
        <translation>exactly one mirror per sector</translation>
    </message>
</context>
<context>
    <name>VerdictWord</name>
    <message>
        <source>brak rozwiązań</source>
        <translation>no solution</translation>
    </message>
    <message>
        <source>jedno rozwiązanie</source>
        <translation>one solution</translation>
    </message>
    <message>
        <source>kilka rozwiązań</source>
        <translation>several solutions</translation>
    </message>
    <message>
        <source>nie wiadomo</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>GenerateText</name>
    <message>
        <source>Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów jeden promień zawsze ma drogę naokoło.</source>
        <translation>Mode 3 without start objects has no counts or limits: without a sector rule a beam always has a way round.</translation>
    </message>
    <message>
        <source>Tryb %1 nie ma liczby odbić ani limitów: bez reguły sektorów jeden promień zawsze ma drogę naokoło.</source>
        <translation>Mode %1 has no counts or limits: without a sector rule a beam always has a way round.</translation>
    </message>
    <message>
        <source>Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów %1 lasery na planszy %2 x %2 nie przypinają się nawzajem w żadnym poziomie (sprawdzono każdy taki poziom).</source>
        <translation>Mode 3 without start objects has no counts or limits: without a sector rule %1 lasers never pin each other on a board of %2 fields a side (every such level was tried).</translation>
    </message>
    <message>
        <source>Tryb %1 nie ma liczby odbić ani limitów: bez reguły sektorów %2 lasery na planszy %3 x %3 nie przypinają się nawzajem w żadnym poziomie (sprawdzono każdy taki poziom).</source>
        <translation>Mode %1 has no counts or limits: without a sector rule %2 lasers never pin each other on a board of %3 fields a side (every such level was tried).</translation>
    </message>
    <message>
        <source>Wybierz regułę sektorów, obiekty na starcie lub 4 lasery.</source>
        <translation>Choose a sector rule, start objects or four lasers.</translation>
    </message>
    <message>
        <source>Wybierz regułę sektorów lub obiekty na starcie.</source>
        <translation>Choose a sector rule or start objects.</translation>
    </message>
    <message>
        <source>Wybierz regułę sektorów lub 4 lasery.</source>
        <translation>Choose a sector rule or four lasers.</translation>
    </message>
    <message>
        <source>Wybierz regułę sektorów.</source>
        <translation>Choose a sector rule.</translation>
    </message>
    <message>
        <source>Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” (sprawdzono każdy taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, regułę sektorów, tryb z liczbą odbić lub obiekty na starcie.</source>
        <translation>With one laser and only mirror limits to go by, every level with exactly one solution is &quot;easy&quot; (every such level was tried): the beam takes its simplest way there. Choose more lasers, a sector rule, a mode with counts or start objects.</translation>
    </message>
    <message>
        <source>Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” (sprawdzono każdy taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, regułę sektorów lub tryb z liczbą odbić.</source>
        <translation>With one laser and only mirror limits to go by, every level with exactly one solution is &quot;easy&quot; (every such level was tried): the beam takes its simplest way there. Choose more lasers, a sector rule or a mode with counts.</translation>
    </message>
    <message>
        <source>Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy %1 x %1 kilka rozwiązań (sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż laserów: żaden poziom nie jest trudniejszy niż „łatwy”. Wybierz więcej laserów, regułę sektorów lub obiekty na starcie.</source>
        <translation>With one laser and only its count to go by, every count of 2 or more has several solutions on a board of %1 fields a side (every such level was tried), and counts 0 and 1 need no more mirrors than lasers: no level is harder than &quot;easy&quot;. Choose more lasers, a sector rule or start objects.</translation>
    </message>
    <message>
        <source>Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy %1 x %1 kilka rozwiązań (sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż laserów: żaden poziom nie jest trudniejszy niż „łatwy”. Wybierz więcej laserów lub regułę sektorów.</source>
        <translation>With one laser and only its count to go by, every count of 2 or more has several solutions on a board of %1 fields a side (every such level was tried), and counts 0 and 1 need no more mirrors than lasers: no level is harder than &quot;easy&quot;. Choose more lasers or a sector rule.</translation>
    </message>
    <message>
        <source>Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): wszystkie o trudności „%2” (liczba: %3) są już w tej serii. Poproś o mniej poziomów tej trudności albo wybierz więcej laserów lub regułę sektorów.</source>
        <translation>Every level these settings allow was tried (%1): all those with the grade &quot;%2&quot; (%3) are in this series already; ask for fewer levels of this grade, more lasers or a sector rule.</translation>
    </message>
    <message>
        <source>Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): żaden nie ma jednego rozwiązania i trudności „%2”. Wybierz inną trudność, więcej laserów, regułę sektorów lub obiekty na starcie.</source>
        <translation>Every level these settings allow was tried (%1): none has exactly one solution and the grade &quot;%2&quot;; choose another grade, more lasers, a sector rule or start objects.</translation>
    </message>
    <message>
        <source>Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): żaden nie ma jednego rozwiązania i trudności „%2”. Wybierz inną trudność, więcej laserów lub regułę sektorów.</source>
        <translation>Every level these settings allow was tried (%1): none has exactly one solution and the grade &quot;%2&quot;; choose another grade, more lasers or a sector rule.</translation>
    </message>
    <message>
        <source>Bez liczby odbić, limitów i reguły sektorów promienie prawie zawsze mają drogę naokoło: wybierz regułę sektorów.</source>
        <translation>With no counts, limits or sector rule beams almost always have a way round: choose a sector rule.</translation>
    </message>
    <message>
        <source>Wychodziły łatwiejsze (liczba: %1, z tego %2 z promieniem na jedynej najprostszej drodze lub ze zbyt małą liczbą luster): bez reguły sektorów to, co tryb %3 mówi graczowi, przypina promienie głównie tam, gdzie od razu je widać. Wybierz regułę sektorów, daj więcej czasu lub wybierz łatwiejszą trudność.</source>
        <translation>%1 came out easier (%2 with a beam on its one simplest path or too few mirrors): without a sector rule, what mode %3 tells a player pins the beams mostly where they are worked out at once; choose a sector rule, allow more time or ask for an easier grade.</translation>
    </message>
    <message>
        <source>Wychodziły łatwiejsze (liczba: %1): bez reguły sektorów to, co tryb %2 mówi graczowi, przypina promienie głównie tam, gdzie od razu je widać. Wybierz regułę sektorów, daj więcej czasu lub wybierz łatwiejszą trudność.</source>
        <translation>%1 came out easier: without a sector rule, what mode %2 tells a player pins the beams mostly where they are worked out at once; choose a sector rule, allow more time or ask for an easier grade.</translation>
    </message>
    <message>
        <source>Wychodziły łatwiejsze (liczba: %1): wybierz regułę sektorów, dodaj laser lub wybierz łatwiejszą trudność; albo daj więcej czasu.</source>
        <translation>%1 came out easier: choose a sector rule, add a laser or ask for an easier grade; or allow more time.</translation>
    </message>
    <message>
        <source>Wychodziły trudniejsze (liczba: %1): zabierz laser lub wybierz trudniejszą trudność; albo daj więcej czasu.</source>
        <translation>%1 came out harder: take a laser away or ask for a harder grade; or allow more time.</translation>
    </message>
    <message>
        <source>Daj więcej czasu, wybierz regułę sektorów lub inną trudność.</source>
        <translation>Allow more time, choose a sector rule or another grade.</translation>
    </message>
    <message>
        <source>Przerwano.</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>Tych ustawień nie da się użyć: %1</source>
        <translation>These settings cannot be used: %1</translation>
    </message>
    <message>
        <source>Nie znaleziono poziomu o tych ustawieniach w %1 s (próby: %2). %3</source>
        <translation>No level with these settings was found in %1 s (%2 attempts). %3</translation>
    </message>
</context>
</TS>
