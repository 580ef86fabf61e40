; Almanac records for August: births, deaths, holidays, religious occasions and events.
B08011819 Herman Melville, American novelist, author of Moby-Dick.
D08011714 Queen Anne of Great Britain.
H08010000 Swiss National Day.
S08011944 The Warsaw Uprising against the German occupation begins.
S08011981 MTV begins broadcasting music videos in the United States.
D08021921 Enrico Caruso, Italian tenor.
D08021922 Alexander Graham Bell, inventor of the telephone.
D08021934 Paul von Hindenburg, President of Germany.
S08021990 Iraq invades Kuwait.
D08031924 Joseph Conrad, Polish-British novelist.
S08031492 Christopher Columbus sets sail from Palos, Spain, on his first voyage.
S08031958 The submarine USS Nautilus passes under the North Pole beneath the Arctic ice.
B08041792 Percy Bysshe Shelley, English poet.
B08041961 Barack Obama, 44th President of the United States.
D08041875 Hans Christian Andersen, Danish writer of fairy tales.
S08041914 Britain declares war on Germany.
B08051850 Guy de Maupassant, French short-story writer.
B08051930 Neil Armstrong, American astronaut, first person to walk on the Moon.
D08051895 Friedrich Engels, German philosopher and co-author of The Communist Manifesto.
B08061809 Alfred Tennyson, English poet.
B08061881 Alexander Fleming, Scottish bacteriologist who discovered penicillin.
H08060000 Independence Day in Jamaica and in Bolivia.
I08060000 Feast of the Transfiguration of the Lord.
S08061945 The United States drops an atomic bomb on Hiroshima, Japan.
B08071876 Mata Hari, Dutch dancer executed as a spy.
D08071941 Rabindranath Tagore, Bengali poet and Nobel laureate.
H08070000 Independence Day in Cote d'Ivoire.
S08071974 Philippe Petit walks a tightrope between the twin towers of the World Trade Center.
B08081981 Roger Federer, Swiss tennis player.
S08081963 The Great Train Robbery takes place in Buckinghamshire, England.
S08081974 Richard Nixon announces on television that he will resign the presidency.
D08091975 Dmitri Shostakovich, Russian composer.
H08090000 National Day in Singapore.
S08091945 The United States drops an atomic bomb on Nagasaki, Japan.
S08091965 Singapore separates from Malaysia and becomes an independent state.
B08101874 Herbert Hoover, 31st President of the United States.
H08100000 Independence Day in Ecuador, marking the first call for independence in Quito in 1809.
I08100000 Feast of Saint Lawrence, deacon and martyr.
S08101519 Ferdinand Magellan's fleet leaves Seville on the voyage that will circle the globe.
S08101792 Revolutionaries storm the Tuileries Palace in Paris.
D08111890 John Henry Newman, English theologian and cardinal.
D08111919 Andrew Carnegie, Scottish-American industrialist and philanthropist.
I08110000 Feast of Saint Clare of Assisi.
S08111999 A total solar eclipse is seen across Europe.
B08121887 Erwin Schrodinger, Austrian physicist.
D08121827 William Blake, English poet and painter.
D08121955 Thomas Mann, German novelist.
H08120000 International Youth Day.
S08121981 IBM introduces its Personal Computer, the IBM PC.
B08131899 Alfred Hitchcock, English film director.
B08131926 Fidel Castro, Cuban revolutionary leader.
D08131910 Florence Nightingale, English nurse and reformer.
S08131961 East Germany begins building the Berlin Wall.
D08141951 William Randolph Hearst, American newspaper publisher.
D08141956 Bertolt Brecht, German playwright.
H08140000 Independence Day in Pakistan.
S08141947 Pakistan becomes an independent dominion.
B08151769 Napoleon Bonaparte, Emperor of the French, born in Corsica.
B08151771 Sir Walter Scott, Scottish novelist and poet.
H08150000 Independence Day in India, and Liberation Day in Korea.
I08150000 The Assumption of the Virgin Mary.
S08151947 India becomes independent; Jawaharlal Nehru becomes its first prime minister.
S08151969 The Woodstock music festival opens in New York State.
B08161920 Charles Bukowski, German-born American poet and writer.
B08161958 Madonna, American singer.
D08161948 Babe Ruth, American baseball player.
D08161977 Elvis Presley, American singer.
B08171943 Robert De Niro, American actor.
D08171786 Frederick the Great, King of Prussia.
H08170000 Independence Day in Indonesia.
S08171945 Sukarno proclaims the independence of Indonesia.
B08181934 Roberto Clemente, Puerto Rican baseball player.
B08181936 Robert Redford, American actor and director.
D08181850 Honore de Balzac, French novelist.
S08181920 Tennessee ratifies the 19th Amendment, giving American women the right to vote.
B08191871 Orville Wright, American aviation pioneer.
B08191883 Coco Chanel, French fashion designer.
D08190014 Augustus, the first Roman emperor, dies at Nola.
D08191662 Blaise Pascal, French mathematician and philosopher.
H08190000 World Humanitarian Day.
B08201890 H. P. Lovecraft, American writer of weird fiction.
D08201912 William Booth, founder of the Salvation Army.
H08200000 Saint Stephen's Day, the national day of Hungary.
S08201977 NASA launches the Voyager 2 space probe.
B08211986 Usain Bolt, Jamaican sprinter.
D08211940 Leon Trotsky dies in Mexico City after being attacked the day before.
S08211911 The Mona Lisa is stolen from the Louvre in Paris.
S08211959 Hawaii becomes the 50th state of the United States.
B08221862 Claude Debussy, French composer.
S08221485 Richard III is killed at the Battle of Bosworth Field; Henry Tudor becomes king.
S08221864 The first Geneva Convention is signed.
B08231754 Louis XVI, King of France.
D08231305 William Wallace, Scottish patriot, is executed in London.
D08231926 Rudolph Valentino, silent-film actor.
H08230000 International Day for the Remembrance of the Slave Trade and its Abolition.
S08231939 Germany and the Soviet Union sign the Molotov-Ribbentrop Pact.
B08241899 Jorge Luis Borges, Argentine writer.
H08240000 Independence Day in Ukraine.
I08240000 Feast of Saint Bartholomew the Apostle.
S08241572 The St. Bartholomew's Day massacre of Huguenots begins in Paris.
S08241814 British troops burn the White House and the Capitol in Washington.
S08241991 Ukraine declares its independence from the Soviet Union.
S08242006 The International Astronomical Union reclassifies Pluto as a dwarf planet.
B08251918 Leonard Bernstein, American composer and conductor.
D08251900 Friedrich Nietzsche, German philosopher.
D08252012 Neil Armstrong, American astronaut.
H08250000 Independence Day in Uruguay.
S08251944 Paris is liberated from German occupation.
B08261743 Antoine Lavoisier, French chemist.
B08261910 Mother Teresa, missionary and Nobel Peace Prize laureate, born in Skopje.
H08260000 Women's Equality Day in the United States.
S08261789 The French National Assembly adopts the Declaration of the Rights of Man and of the Citizen.
B08271770 Georg Wilhelm Friedrich Hegel, German philosopher.
B08271908 Lyndon B. Johnson, 36th President of the United States.
D08271576 Titian, Venetian painter.
D08271965 Le Corbusier, Swiss-French architect.
S08271883 The volcano Krakatoa erupts catastrophically in the Dutch East Indies.
B08281749 Johann Wolfgang von Goethe, German writer.
D08280430 Augustine of Hippo, theologian and bishop.
I08280000 Feast of Saint Augustine of Hippo.
S08281963 Martin Luther King Jr. gives his "I Have a Dream" speech in Washington.
B08291915 Ingrid Bergman, Swedish actress.
B08291958 Michael Jackson, American singer.
D08291982 Ingrid Bergman dies on her 67th birthday.
I08290000 Commemoration of the beheading of Saint John the Baptist.
S08292005 Hurricane Katrina makes landfall on the Gulf Coast of the United States.
B08301797 Mary Shelley, English novelist, author of Frankenstein.
B08301871 Ernest Rutherford, New Zealand-born physicist.
B08301930 Warren Buffett, American investor.
D08311867 Charles Baudelaire, French poet.
D08311997 Diana, Princess of Wales, dies after a car crash in Paris.
H08310000 National Day in Malaysia, and Independence Day in Trinidad and Tobago.
S08311957 The Federation of Malaya becomes independent from Britain.
