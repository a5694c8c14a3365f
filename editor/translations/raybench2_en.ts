<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>TForm1</name>
    <message>
        <source>Drukuj pakiet</source>
        <translation>Print pack</translation>
    </message>
    <message>
        <source>Rozwiązania na ostatnich stronach</source>
        <translation>Solutions on the last pages</translation>
    </message>
    <message>
        <source>Plik PDF</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Drukarka</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Tytuł:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Poziomy:</source>
        <translation>Levels:</translation>
    </message>
    <message>
        <source>wszystkie (%1)</source>
        <translation>all (%1)</translation>
    </message>
    <message>
        <source>zaznaczone (%1)</source>
        <translation>selected (%1)</translation>
    </message>
    <message>
        <source>Poziomów na stronie:</source>
        <translation>Levels a page:</translation>
    </message>
    <message>
        <source>Dokąd:</source>
        <translation>Where to:</translation>
    </message>
    <message>
        <source>Eksportuj obraz...</source>
        <translation>Export picture...</translation>
    </message>
    <message>
        <source>Eksportuj obraz</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Promienie laserów</source>
        <translation>Laser beams</translation>
    </message>
    <message>
        <source>Rozwiązanie (gdy poziom je ma)</source>
        <translation>Solution (when the level has one)</translation>
    </message>
    <message>
        <source>%1x (%2 pikseli na pole)</source>
        <translation>%1x (%2 pixels a field)</translation>
    </message>
    <message>
        <source>Skala PNG:</source>
        <translation>PNG scale:</translation>
    </message>
    <message>
        <source>Mapa</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Lasery</source>
        <translation>Lasers</translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Napierw wybierz rozmiar mapy.</source>
        <translation>At first choose map size.</translation>
    </message>
    <message>
        <source>Numery oznaczają sektory - zaznaczaj numery i klikaj na polach mapy by ustawiać sektory.</source>
        <translation>Numbers means sectors - select them and click on map to make areas.</translation>
    </message>
    <message>
        <source>Rozmiar Mapy</source>
        <translation>Size of map</translation>
    </message>
    <message>
        <source>Zielony laser?</source>
        <translation>Green laser?</translation>
    </message>
    <message>
        <source>Czerwony laser?</source>
        <translation>Red laser?</translation>
    </message>
    <message>
        <source>Żółty laser?</source>
        <translation>Yellow laser?</translation>
    </message>
    <message>
        <source>Niebieski laser?</source>
        <translation>Blue laser?</translation>
    </message>
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Zaznacz, czy poszczególne lasery będą obecne w planszy. Jeśli tak - ustal ich położenie (pola mapy liczą się od 0, więc pola nad i z lewej</source>
        <translation>Select if lasers will be present in the level. Describe their X and Y location (map tiles count from 0, so tiles at</translation>
    </message>
    <message>
        <source>strony planszy to &apos;-1&apos;). Potem kierunek: 1 - prawo, 2 - dół, 3 - lewo, 4- góra oraz położenie wyjścia.</source>
        <translation>above/left side of map are &apos;-1&apos;). Then direction: 1 - right, 2 - down, 3 - left, 4 - up and exit location.</translation>
    </message>
    <message>
        <source>Położenie X lasera</source>
        <translation>Laser&apos;s X location</translation>
    </message>
    <message>
        <source>Położenie Y lasera</source>
        <translation>Laser&apos;s Y location</translation>
    </message>
    <message>
        <source>Kierunek promienia</source>
        <translation>Laser&apos;s direction</translation>
    </message>
    <message>
        <source>&apos;X&apos; wyjścia</source>
        <translation>&apos;X&apos; of exit</translation>
    </message>
    <message>
        <source>&apos;Y&apos; wyjścia</source>
        <translation>&apos;Y&apos; of exit</translation>
    </message>
    <message>
        <source>_____________________</source>
        <translation>_____________________</translation>
    </message>
    <message>
        <source>Normalny</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Promień odbija się okr. ilość razy (2)</source>
        <translation>Beam must reflect stated number of times (2)</translation>
    </message>
    <message>
        <source>Od początku są ust. lustra lub bloki (3)</source>
        <translation>There are objects on map from start (3)</translation>
    </message>
    <message>
        <source>[tryb nr 4 - nie ma]</source>
        <translation>[mode 4 - doesn&apos;t exist atm]</translation>
    </message>
    <message>
        <source>Połączenie (2) i (3)</source>
        <translation>Combination of (2) and (3)</translation>
    </message>
    <message>
        <source>Ograniczona liczba luster (6)</source>
        <translation>Limited number of mirrors (6)</translation>
    </message>
    <message>
        <source>Połączenie (2) i (6)</source>
        <translation>Combination of (2) and (6)</translation>
    </message>
    <message>
        <source>Połączenie (3) i (6)</source>
        <translation>Combination of (3) and (6)</translation>
    </message>
    <message>
        <source>Połączenie (2), (3) i (6)</source>
        <translation>Combination of (2), (3) and (6)</translation>
    </message>
    <message>
        <source>Wybierz tryb:</source>
        <translation>Choose mode:</translation>
    </message>
    <message>
        <source>Zapisz mapę!</source>
        <translation>Save map!</translation>
    </message>
    <message>
        <source>Wybierz tryb i ustal potrzebne wartości.</source>
        <translation>Choose mode and determine needed values.</translation>
    </message>
    <message>
        <source>* 1 - lustro /, 2 - lustro \, 3 - blok</source>
        <translation>* 1 - mirror &apos;/&apos;, 2 - mirror &apos;\&apos;, 3 - black box</translation>
    </message>
    <message>
        <source>** i możesz od razu pisać kolejny (max 10 atm)</source>
        <translation>** And you can immediatley write next one.</translation>
    </message>
    <message>
        <source>Liczba odbić lasera</source>
        <translation>Number of reflections of...</translation>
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
    <message>
        <source>Obiekty na starcie planszy</source>
        <translation>Number of objects at level start</translation>
    </message>
    <message>
        <source>Położenie Y</source>
        <translation>Location Y</translation>
    </message>
    <message>
        <source>Położenie X</source>
        <translation>Location X</translation>
    </message>
    <message>
        <source>Typ obiektu*</source>
        <translation>Type of object*</translation>
    </message>
    <message>
        <source>Liczba zaakceptowanych obiektów:</source>
        <translation>Number of accepted objects:</translation>
    </message>
    <message>
        <source>Zaakceptuj ten obiekt**</source>
        <translation>Accept this object**</translation>
    </message>
    <message>
        <source>Liczba dostępnych luster</source>
        <translation>Number of available mirrors</translation>
    </message>
    <message>
        <source>***Po zapisaniu mapy możesz podmienić plik z inną, istniejącą już mapą.</source>
        <translation>***After saving you can replace the file with another, existing map.</translation>
    </message>
    <message>
        <source>Mapa zapisana (jako &apos;map.RBM&apos;). Możesz wyjść z Raybencha***.</source>
        <translation>Map saved (as &apos;map.RBM&apos;). You can quit the Raybench***.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać mapy do pliku &apos;map.RBM&apos;: %1</source>
        <translation>Could not save the map to &apos;map.RBM&apos;: %1</translation>
    </message>
    <message>
        <source>Można zaakceptować najwyżej %1 obiektów.</source>
        <translation>At most %1 objects can be accepted.</translation>
    </message>
    <message>
        <source>Podgląd</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Otwórz mapę...</source>
        <translation>Open map...</translation>
    </message>
    <message>
        <source>Reguła sektorów:</source>
        <translation>Sector rule:</translation>
    </message>
    <message>
        <source>Usuń lustra próbne</source>
        <translation>Clear trial mirrors</translation>
    </message>
    <message>
        <source>Pokaż rozwiązanie</source>
        <translation>Show solution</translation>
    </message>
    <message>
        <source>Otwórz mapę</source>
        <translation>Open map</translation>
    </message>
    <message>
        <source>Poziom %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Wybierz poziom</source>
        <translation>Choose a level</translation>
    </message>
    <message>
        <source>Plik zawiera kilka poziomów (jeden na każdy zapis). Który otworzyć?</source>
        <translation>The file holds several levels (one per save). Which one to open?</translation>
    </message>
    <message>
        <source>Numer poziomu, od 1 do %1:</source>
        <translation>Level number, from 1 to %1:</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nie udało się zachować poprzedniej mapy jako &apos;map.RBM.bak&apos;: %1. Pierwszy zapis zastąpi plik &apos;map.RBM&apos;.</source>
        <translation>The previous map could not be kept as &apos;map.RBM.bak&apos;: %1. The first save will replace the file &apos;map.RBM&apos;.</translation>
    </message>
    <message>
        <source>Mapy nie mogą być zapisywane do pliku &apos;map.RBM&apos; (łącze do &apos;%1&apos;): %2.</source>
        <translation>Maps cannot be saved to &apos;map.RBM&apos; (a link to &apos;%1&apos;): %2.</translation>
    </message>
    <message>
        <source>Mapy nie mogą być zapisywane do pliku &apos;map.RBM&apos;: %1.</source>
        <translation>Maps cannot be saved to &apos;map.RBM&apos;: %1.</translation>
    </message>
    <message>
        <source>Poziomy</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Otwórz pakiet...</source>
        <translation>Open level pack...</translation>
    </message>
    <message>
        <source>Zapisz poziom</source>
        <translation>Save level</translation>
    </message>
    <message>
        <source>Nowy</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Duplikuj</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>W górę</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>W dół</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Dołącz z pliku...</source>
        <translation>Append from file...</translation>
    </message>
    <message>
        <source>Przywróć poprzednią mapę</source>
        <translation>Restore previous map</translation>
    </message>
    <message>
        <source>Drukuj pakiet...</source>
        <translation>Print pack...</translation>
    </message>
    <message>
        <source>Nie udało się zapisać mapy do pliku &apos;%1&apos;: %2</source>
        <translation>Could not save the map to the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Zapisać zmiany w poziomie %1?</source>
        <translation>Save changes to level %1?</translation>
    </message>
    <message>
        <source>Generuj poziom...</source>
        <translation>Generate level...</translation>
    </message>
    <message>
        <source>Popraw...</source>
        <translation>Fix...</translation>
    </message>
    <message>
        <source>Generuj pakiet...</source>
        <translation>Generate pack...</translation>
    </message>
    <message>
        <source>Sortuj według trudności</source>
        <translation>Sort by difficulty</translation>
    </message>
    <message>
        <source>Generuj pakiet</source>
        <translation>Generate pack</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku przywracania &apos;%1&apos; (%2). Plik zostaje bez zmian.</source>
        <translation>The recovery file &apos;%1&apos; cannot be read (%2). The file stays as it is.</translation>
    </message>
    <message>
        <source>Przywrócić niezapisany poziom z %1 (poziom %2 pakietu &apos;%3&apos;)?</source>
        <translation>Restore the unsaved level from %1 (level %2 of the pack &apos;%3&apos;)?</translation>
    </message>
    <message>
        <source>Mapy (*.RBM *.RBM.bak)</source>
        <translation>Maps (*.RBM *.RBM.bak)</translation>
    </message>
    <message>
        <source>Wszystkie pliki (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>MapOpening</name>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wczytywanie: %1%</source>
        <translation>Reading: %1%</translation>
    </message>
    <message>
        <source>Nie można otworzyć mapy &apos;%1&apos;: %2</source>
        <translation>Could not open the map &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>LevelsPanel</name>
    <message>
        <source>Nie można otworzyć pakietu &apos;%1&apos;: %2</source>
        <translation>Cannot open the level pack &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Reguła sektorów</source>
        <translation>Sector rule</translation>
    </message>
    <message>
        <source>Nazwa poziomu %1</source>
        <translation>Name of level %1</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wczytywanie pliku &apos;%1&apos;: %2%</source>
        <translation>Reading the file &apos;%1&apos;: %2%</translation>
    </message>
    <message>
        <source>Pakiet nie zawiera żadnego poziomu do wydrukowania</source>
        <translation>The pack holds no level to print</translation>
    </message>
    <message>
        <source>nie można go odczytać: %1</source>
        <translation>it cannot be read: %1</translation>
    </message>
    <message>
        <source>to nie jest plik JSON (bajt %1)</source>
        <translation>it is not JSON (byte %1)</translation>
    </message>
    <message>
        <source>to nie jest plik ustawień poziomów tej wersji</source>
        <translation>it is not a level settings file of this version</translation>
    </message>
    <message>
        <source>Ustawień poziomów z pliku &apos;%1&apos; nie wczytano (%2). Poziomy mają regułę sektorów &quot;brak&quot;; plik zostaje bez zmian, dopóki nie zmienisz ustawienia poziomu.</source>
        <translation>The level settings in &apos;%1&apos; were not read (%2). The levels have the sector rule &quot;none&quot;; the file stays as it is until you change a level&apos;s setting.</translation>
    </message>
    <message>
        <source>Pakiet: %1 (poziomów: %2)</source>
        <translation>Level pack: %1 (levels: %2)</translation>
    </message>
    <message>
        <source>Edytowany poziom %1: niezapisane zmiany</source>
        <translation>Editing level %1: unsaved changes</translation>
    </message>
    <message>
        <source>Edytowany poziom %1: zapisany</source>
        <translation>Editing level %1: saved</translation>
    </message>
    <message>
        <source>Edytowany poziom nie należy do pakietu: niezapisany</source>
        <translation>The level being edited is not in the pack: not saved</translation>
    </message>
    <message>
        <source>Nowy poziom</source>
        <translation>New level</translation>
    </message>
    <message>
        <source>Zapisz poziom %1</source>
        <translation>Save level %1</translation>
    </message>
    <message>
        <source>Nie udało się zapisać pliku &apos;%1&apos;: %2. Plik zawiera to, co przedtem.</source>
        <translation>Could not write the file &apos;%1&apos;: %2. The file holds what it held before.</translation>
    </message>
    <message>
        <source>Plik &apos;%1&apos; został zmieniony przez inny program, więc nic w nim nie zapisano. Wczytać go ponownie?</source>
        <translation>The file &apos;%1&apos; was changed by another program, so nothing was written to it. Read it again?</translation>
    </message>
    <message>
        <source>Otwórz poziom %1</source>
        <translation>Open level %1</translation>
    </message>
    <message>
        <source>Duplikuj</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Plik &apos;map.RBM.bak&apos; jest zastępowany przy każdym uruchomieniu, więc nie można w nim pracować. Przywrócić jego poziomy na początek pliku &apos;map.RBM&apos;?</source>
        <translation>The file &apos;map.RBM.bak&apos; is replaced at every start, so it is no place to work. Put its levels at the start of &apos;map.RBM&apos;?</translation>
    </message>
    <message>
        <source>Nie można otworzyć mapy &apos;%1&apos;: %2</source>
        <translation>Could not open the map &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Dołącz z pliku</source>
        <translation>Append from file</translation>
    </message>
    <message>
        <source>Generuj pakiet</source>
        <translation>Generate pack</translation>
    </message>
    <message>
        <source>Sortuj według trudności</source>
        <translation>Sort by difficulty</translation>
    </message>
    <message>
        <source>Przywróć poprzednią mapę</source>
        <translation>Restore previous map</translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Szukam zmian, po których zostaje jedno rozwiązanie...</source>
        <translation>Looking for changes that leave one solution...</translation>
    </message>
    <message>
        <source>Żadna pojedyncza zmiana (blok, lustro startowe, limit luster, sektor pola) nie zostawia jednego rozwiązania.</source>
        <translation>No single change (a block, a start mirror, a mirror limit, a field&apos;s sector) leaves exactly one solution.</translation>
    </message>
    <message>
        <source>Szukam...</source>
        <translation>Looking...</translation>
    </message>
    <message>
        <source>Popraw...</source>
        <translation>Fix...</translation>
    </message>
    <message>
        <source>Gra</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Gra: lewy przycisk kładzie lustra próbne, prawy cofa (klawisz E przełącza)</source>
        <translation>Play: the left button puts trial mirrors down, the right one takes them back (key E switches)</translation>
    </message>
    <message>
        <source>Edycja</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Edycja: poziom układa się myszą na planszy (klawisz E przełącza)</source>
        <translation>Edit: lay the level out with the mouse on the board (key E switches)</translation>
    </message>
    <message>
        <source>%1: przeciągnij na pole, by go tam włączyć (klawisz %2 na polu kursora)</source>
        <translation>%1: drag it onto a field to switch it on there (key %2 on the cursor&apos;s field)</translation>
    </message>
    <message>
        <source>Sektor:</source>
        <translation>Sector:</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Sektor malowany przeciąganiem po polach planszy (klawisz S maluje pole kursora)</source>
        <translation>The sector painted by dragging over the board&apos;s fields (key S paints the cursor&apos;s field)</translation>
    </message>
    <message>
        <source>Odbicia:</source>
        <translation>Bounces:</translation>
    </message>
    <message>
        <source>Odbicia: %1</source>
        <translation>Reflections: %1</translation>
    </message>
    <message>
        <source>Lustra:</source>
        <translation>Mirrors:</translation>
    </message>
    <message>
        <source>Limit luster &apos;/&apos;</source>
        <translation>Limit of &apos;/&apos; mirrors</translation>
    </message>
    <message>
        <source>Limit luster &apos;\&apos;</source>
        <translation>Limit of &apos;\&apos; mirrors</translation>
    </message>
    <message>
        <source>Przeciągnij laser, by go przesunąć, jego wyjście, by je przenieść, poza planszę, by go wyłączyć; klik na laserze lub kółko obraca (R).
Strzałki: kursor; 1, 2, 3: &apos;/&apos;, &apos;\&apos;, blok; 0 lub Delete: usuń; 5-8: laser; Spacja: podnieś i połóż; S: maluj sektor; E: gra lub edycja.</source>
        <translation>Drag a laser to move it, its exit to move the exit, off the board to switch it off; a click on a laser or the wheel turns it (R).
Arrows: cursor; 1, 2, 3: &apos;/&apos;, &apos;\&apos;, block; 0 or Delete: remove; 5-8: laser; Space: pick up and put down; S: paint the sector; E: play or edit.</translation>
    </message>
    <message>
        <source>Lustro &apos;/&apos; (1)</source>
        <translation>Mirror &apos;/&apos; (1)</translation>
    </message>
    <message>
        <source>Lustro &apos;\&apos; (2)</source>
        <translation>Mirror &apos;\&apos; (2)</translation>
    </message>
    <message>
        <source>Blok (3)</source>
        <translation>Block (3)</translation>
    </message>
    <message>
        <source>Usuń obiekt (0)</source>
        <translation>Remove the object (0)</translation>
    </message>
    <message>
        <source>Wyłącz laser (Delete)</source>
        <translation>Switch the laser off (Delete)</translation>
    </message>
    <message>
        <source>Błąd: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Uwaga: %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message>
        <source>Lustra: &apos;/&apos; %1 z %2, &apos;\&apos; %3 z %4</source>
        <translation>Mirrors: &apos;/&apos; %1 of %2, &apos;\&apos; %3 of %4</translation>
    </message>
    <message>
        <source>Lustra: &apos;/&apos; %1, &apos;\&apos; %2 (bez limitu)</source>
        <translation>Mirrors: &apos;/&apos; %1, &apos;\&apos; %2 (no limit)</translation>
    </message>
    <message>
        <source>Rozwiązane!</source>
        <translation>Solved!</translation>
    </message>
    <message>
        <source>Szukam rozwiązań...</source>
        <translation>Looking for solutions...</translation>
    </message>
    <message>
        <source>Trudność: %1 (wynik %2).</source>
        <translation>Difficulty: %1 (score %2).</translation>
    </message>
    <message>
        <source>Blok na %1</source>
        <translation>A block at %1</translation>
    </message>
    <message>
        <source>Lustro startowe %1 na %2</source>
        <translation>A start mirror %1 at %2</translation>
    </message>
    <message>
        <source>Limit luster &apos;/&apos;: %1</source>
        <translation>Limit of &apos;/&apos; mirrors: %1</translation>
    </message>
    <message>
        <source>Limit luster &apos;\&apos;: %1</source>
        <translation>Limit of &apos;\&apos; mirrors: %1</translation>
    </message>
    <message>
        <source>Pole %1 do sektora %2</source>
        <translation>Field %1 into sector %2</translation>
    </message>
    <message>
        <source>Poziom ma błędy: %1.</source>
        <translation>The level has errors: %1.</translation>
    </message>
</context>
<context>
    <name>GenerateDialog</name>
    <message>
        <source>Generuj poziom</source>
        <translation>Generate level</translation>
    </message>
    <message>
        <source>Losuj</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>Rozmiar planszy:</source>
        <translation>Board size:</translation>
    </message>
    <message>
        <source>Tryb gry:</source>
        <translation>Game mode:</translation>
    </message>
    <message>
        <source>Liczba laserów:</source>
        <translation>Lasers:</translation>
    </message>
    <message>
        <source>Sektory:</source>
        <translation>Sectors:</translation>
    </message>
    <message>
        <source>Trudność:</source>
        <translation>Difficulty:</translation>
    </message>
    <message>
        <source>Obiekty na starcie:</source>
        <translation>Start objects:</translation>
    </message>
    <message>
        <source>Ziarno:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Generuj</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ziarno musi być liczbą całkowitą od 0 do 18446744073709551615.</source>
        <translation>The seed must be a whole number from 0 to 18446744073709551615.</translation>
    </message>
    <message>
        <source>Szukam poziomu... (próby: %1)</source>
        <translation>Looking for a level... (attempts: %1)</translation>
    </message>
    <message>
        <source>Nie znaleziono poziomu o tych ustawieniach w %1 próbach. Zmień ustawienia lub ziarno.</source>
        <translation>No level with these settings was found in %1 attempts. Change the settings or the seed.</translation>
    </message>
    <message>
        <source>Generuj pakiet</source>
        <translation>Generate pack</translation>
    </message>
    <message>
        <source>Poziomy:</source>
        <translation>Levels:</translation>
    </message>
    <message>
        <source>Limit czasu na poziom (s):</source>
        <translation>Time limit per level (s):</translation>
    </message>
    <message>
        <source>Pakiet nie ma żadnego poziomu: podaj, ile poziomów każdej trudności.</source>
        <translation>The pack has no level: give how many levels of each difficulty.</translation>
    </message>
    <message>
        <source>Poziom %1 z %2 (%3): szukam... (próby: %4, %5 s)</source>
        <translation>Level %1 of %2 (%3): looking... (attempts: %4, %5 s)</translation>
    </message>
    <message>
        <source>Szukam poziomu... (próby: %1, %2 s)</source>
        <translation>Looking for a level... (attempts: %1, %2 s)</translation>
    </message>
    <message>
        <source>Poziom %1 z %2 (%3): %4 Nic nie dodano.</source>
        <translation>Level %1 of %2 (%3): %4 Nothing was added.</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>poziom.png</source>
        <translation>level.png</translation>
    </message>
    <message>
        <source>Eksportuj obraz</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Obraz PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Rysunek SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Obraz zapisuje się jako PNG albo SVG: nazwa pliku &apos;%1&apos; musi kończyć się na .png lub .svg</source>
        <translation>A picture is saved as PNG or SVG: the file name &apos;%1&apos; must end in .png or .svg</translation>
    </message>
    <message>
        <source>Nie udało się zapisać obrazu &apos;%1&apos;: %2</source>
        <translation>The picture &apos;%1&apos; could not be saved: %2</translation>
    </message>
</context>
<context>
    <name>OutcomeLine</name>
    <message>
        <source>Zapisano '%1' (%2)</source>
        <translation>Saved '%1' (%2)</translation>
    </message>
    <message>
        <source>Wydrukowano (%1)</source>
        <translation>Printed (%1)</translation>
    </message>
    <message>
        <source>%1, próba %2</source>
        <translation>%1, attempt %2</translation>
    </message>
    <message>
        <source>Nie zapisano (%1): %2</source>
        <translation>Not written (%1): %2</translation>
    </message>
</context>
<context>
    <name>PackPrint</name>
    <message>
        <source>pakiet nie ma poziomów</source>
        <translation>the pack has no levels</translation>
    </message>
    <message>
        <source>drukarka nie przyjęła stron</source>
        <translation>the printer did not take the pages</translation>
    </message>
    <message>
        <source>Pakiet nie ma poziomów do wydrukowania</source>
        <translation>The pack has no levels to print</translation>
    </message>
    <message>
        <source>Drukuj pakiet</source>
        <translation>Print pack</translation>
    </message>
    <message>
        <source>pakiet.pdf</source>
        <translation>pack.pdf</translation>
    </message>
    <message>
        <source>Dokument PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Nie udało się zapisać pakietu &apos;%1&apos;: %2</source>
        <translation>The pack &apos;%1&apos; could not be saved: %2</translation>
    </message>
    <message>
        <source>Nie udało się wydrukować pakietu: drukarka nie przyjęła stron</source>
        <translation>The pack could not be printed: the printer took no pages</translation>
    </message>
    <message>
        <source>Nie udało się wydrukować pakietu: %1</source>
        <translation>The pack could not be printed: %1</translation>
    </message>
</context>
<context>
    <name>PackItemDelegate</name>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>uszkodzony</source>
        <translation>damaged</translation>
    </message>
    <message>
        <source>tryb %1</source>
        <translation>mode %1</translation>
    </message>
    <message>
        <source>lasery: %1</source>
        <translation>lasers: %1</translation>
    </message>
    <message>
        <source>wynik %1</source>
        <translation>score %1</translation>
    </message>
    <message>
        <source>błędy: %1</source>
        <translation>errors: %1</translation>
    </message>
</context>
<context>
    <name>LevelPack</name>
    <message>
        <source>Zapisz poziom %1</source>
        <translation>Save level %1</translation>
    </message>
    <message>
        <source>Usuń poziomy</source>
        <translation>Delete levels</translation>
    </message>
    <message>
        <source>Przenieś poziomy</source>
        <translation>Move levels</translation>
    </message>
</context>
</TS>
